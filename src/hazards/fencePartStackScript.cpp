/*
 * Animates a fence part while it is stacked and glides it to a target on request. Activation shows
 * the ring and fires the stacking trigger; moveToPos and expandToPos switch the animator off and
 * start a routine that steps toward targetPos until the part is close. Both routines read the same
 * target field, so a move first stops an expansion still under way.
 */
#include "hazards/fencePartStackScript.h"

#include <algorithm>

#include "platform/anim/animator.h"
#include "platform/core/angle_axis.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"

namespace {
constexpr double stepWait = 0.01;
// Compared with a squared distance, so a part counts as arrived within 0.1 units.
constexpr float closeEnoughSquared = 0.01f;

// Normalised linear interpolation along the shorter way round.
glm::quat nlerp(const glm::quat& from, glm::quat to, float t) {
    // A quaternion and its negative are the same rotation; a negative dot product means the blend
    // would go the long way round, so one end is flipped.
    if (glm::dot(from, to) < 0.0f) to = -to;
    const glm::quat mixed = from * (1.0f - t) + to * t;
    const float length = glm::length(mixed);
    return length > 0.0f ? mixed / length : from;
}
}  // namespace

fencePartStackScript::fencePartStackScript()
    : stackAnimHash(bd::Animator::stringToHash("stackAnim")),
      fenceAnimHash(bd::Animator::stringToHash("fenceAnim")),
      expandRingHash(bd::Animator::stringToHash("expandRing")) {}

void fencePartStackScript::onActivated() {
    // An earlier move may have left the animator off, so it is enabled before the trigger is set.
    if (fencePartAnimator) fencePartAnimator->setEnabled(true);
    if (expansionRing) expansionRing->setActive(true);
    if (fencePartAnimator) fencePartAnimator->setTrigger(stackAnimHash);
}

void fencePartStackScript::onDeactivated() {
    isForFence = false;
    if (expansionRing) expansionRing->setActive(false);
}

void fencePartStackScript::enableExpansionRing() {
    if (expansionRing) expansionRing->setActive(true);
}

void fencePartStackScript::disableExpansionRing() {
    if (expansionRing) expansionRing->setActive(false);
}

void fencePartStackScript::disableStackAnimator() {
    if (fencePartAnimator) fencePartAnimator->setEnabled(false);
}

void fencePartStackScript::moveToPos(glm::vec3 localTargetPos, glm::quat localTargetRot) {
    disableStackAnimator();
    targetPos = localTargetPos;
    targetRot = localTargetRot;
    // A running expansion would read the new target as well and pull the part a second time per
    // step.
    if (expandingRoutine) {
        stopRoutine(expandingRoutine);
        expandingRoutine = {};
    }
    startRoutine(stackToFence());
}

void fencePartStackScript::expandToPos(glm::vec3 localTargetPos) {
    disableStackAnimator();
    targetPos = localTargetPos;
    expandingRoutine = startRoutine(expandToFence());
}

void fencePartStackScript::pullTowardTarget() {
    // Covers a share of the remaining gap: with a 0.02 s frame t is 0.2, so a gap of 1 shrinks to
    // 0.8, then 0.64. The clamp makes a frame of 0.1 s or longer land on the target instead of
    // overshooting.
    const float t = std::clamp(world().time().deltaTime * 10.0f, 0.0f, 1.0f);
    const glm::vec3 position = transform().position();
    transform().setPosition(position + (targetPos - position) * t);
}

bool fencePartStackScript::atTarget() const {
    const glm::vec3 gap = transform().position() - targetPos;
    return glm::dot(gap, gap) < closeEnoughSquared;
}

bd::Routine fencePartStackScript::stackToFence() {
    transform().setLocalScale(glm::vec3(1.5f, 1.5f, 1.2f));
    co_await bd::WaitSeconds{stepWait};
    // The part lies on its side in the fence.
    const glm::quat tilt = bd::angleAxis(glm::radians(-90.0f), glm::vec3(1.0f, 0.0f, 0.0f));
    for (;;) {
        pullTowardTarget();
        // Arrival is judged by position alone, so the turn uses the higher rate: 0.3 of the rest
        // per step against 0.2 for the position at a 0.02 s frame.
        const float t = std::clamp(world().time().deltaTime * 15.0f, 0.0f, 1.0f);
        transform().setRotation(nlerp(transform().rotation(), targetRot * tilt, t));
        // The end test comes after the step, so even a part at its target takes one.
        if (atTarget()) co_return;
        co_await bd::WaitSeconds{stepWait};
    }
}

bd::Routine fencePartStackScript::expandToFence() {
    co_await bd::WaitSeconds{stepWait};
    for (;;) {
        pullTowardTarget();
        if (atTarget()) co_return;
        co_await bd::WaitSeconds{stepWait};
    }
}
