/*
 * Lays out a row of TNT sticks and moves the whole group along a path picked by moveInt: 1
 * sideways, 2 up and down, 3 diagonal, 4 circular. Activation prepares the path and subscribes its
 * step, update raises the steps, and deactivation unsubscribes. Sticks created here subscribe to
 * the group's own notice, which srink raises. positionIn and heightsAhead forecast the movement
 * without changing its state.
 */
#include "hazards/groupOfTNTsScript.h"

#include <algorithm>
#include <cmath>

#include "hazards/dynamiteScript.h"
#include "platform/core/float_math.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "pool/ObjectPooler.h"
#include "pool/objectLayers.h"

namespace {
// 2 pi as the single-precision value the phase wraps at.
constexpr float fullTurn = 6.2831855f;
constexpr float degreesToRadians = 0.017453292f;
}  // namespace

void groupOfTNTsScript::onCreated() { dynamites.clear(); }

void groupOfTNTsScript::onActivated() {
    theta = 0.0f;
    // The steps write tempX and tempY together, so a path along one axis needs the other
    // coordinate fixed here. moveInt, speed and the end points must therefore be set before
    // activation.
    switch (moveInt) {
        case 1: tempY = y0; break;
        case 2: tempX = x0; break;
        case 4:
            center = glm::vec3(x0, y0, transform().position().z);
            // The offset's x is x0 itself: x1 plays no part in the circle.
            v = glm::vec3(x0, y1 - y0, 0.0f);
            // A speed of 1 gives 60 degrees per second, a full circle in 6 s; on the other paths
            // speed is radians of phase per second.
            degreesPerSecond = speed * 60.0f;
            break;
        default: break;
    }
    addStep();
}

void groupOfTNTsScript::onDeactivated() { removeStep(); }

void groupOfTNTsScript::update() {
    if (!handleMovement.empty()) handleMovement.raise();
}

void groupOfTNTsScript::addStep() {
    switch (moveInt) {
        case 1: handleMovement.subscribe<&groupOfTNTsScript::xMove>(this); break;
        case 2: handleMovement.subscribe<&groupOfTNTsScript::yMove>(this); break;
        case 3: handleMovement.subscribe<&groupOfTNTsScript::diagonalMove>(this); break;
        case 4: handleMovement.subscribe<&groupOfTNTsScript::circMove>(this); break;
        default: break;
    }
}

// Picks the step by the present moveInt, so that value must still be the one addStep saw, or the
// old step stays subscribed.
void groupOfTNTsScript::removeStep() {
    switch (moveInt) {
        case 1: handleMovement.unsubscribe<&groupOfTNTsScript::xMove>(this); break;
        case 2: handleMovement.unsubscribe<&groupOfTNTsScript::yMove>(this); break;
        case 3: handleMovement.unsubscribe<&groupOfTNTsScript::diagonalMove>(this); break;
        case 4: handleMovement.unsubscribe<&groupOfTNTsScript::circMove>(this); break;
        default: break;
    }
}

void groupOfTNTsScript::disableMovement() {
    // Must come before moveInt is cleared, since removeStep reads it. With 0 left behind, a later
    // activation subscribes no step until moveInt is set again.
    removeStep();
    moveInt = 0;
}

void groupOfTNTsScript::srink() {
    // Sticks leave the subscriber list from inside this raise, as destroyDynamites unsubscribes
    // itself.
    if (!onBoxPlatformSrinkEvent.empty()) onBoxPlatformSrinkEvent.raise();
}

void groupOfTNTsScript::createTNTs(int numberOfTNTsToCreate) {
    const int n = numberOfTNTsToCreate;
    if (n <= 0) return;
    ObjectPooler* pool = ObjectPooler::SharedInstance;
    if (!pool) return;
    for (int i = 0; i < n; ++i) {
        bd::SceneObject* stick = pool->GetPooledObject(layers::tntStick);
        // A pool with no stick to give ends the row early; those already placed stay.
        if (!stick) return;
        // Spaces the sticks 2 units apart, centred on the group: for n = 3 the offsets are -2, 0
        // and 2. The position is in world space, hence set before parenting, which keeps it.
        stick->transform().setPosition(transform().position() + glm::vec3(float(1 - n + 2 * i), 0.0f, 0.0f));
        dynamites.push_back(stick);
        stick->setParent(&sceneObject(), true);
        if (dynamiteScript* d = stick->getComponent<dynamiteScript>()) d->assignGroupOfTNTsScript(this);
        stick->setActive(true);
    }
}

// Wrapping at a full turn leaves the cosine unchanged and keeps the phase small, so long play does
// not cost it precision.
void groupOfTNTsScript::advancePhase() { theta = std::fmod(theta + speed * world().time().deltaTime, fullTurn); }

void groupOfTNTsScript::xMove() {
    advancePhase();
    const float c = bd::floatMath::cos(theta);
    // The cosine weights add up to 1 and ease the motion at both ends. With x0 = 2 and x1 = 6,
    // phase 0 gives 2, a quarter turn 4 and a half turn 6.
    tempX = x1 * (1.0f - c) * 0.5f + x0 * (c + 1.0f) * 0.5f;
    transform().setPosition(glm::vec3(tempX, tempY, transform().position().z));
}

void groupOfTNTsScript::yMove() {
    advancePhase();
    const float c = bd::floatMath::cos(theta);
    tempY = y1 * (1.0f - c) * 0.5f + y0 * (c + 1.0f) * 0.5f;
    transform().setPosition(glm::vec3(tempX, tempY, transform().position().z));
}

// One phase drives both axes, so the group runs on the straight line between (x0, y0) and (x1,
// y1).
void groupOfTNTsScript::diagonalMove() {
    advancePhase();
    const float c = bd::floatMath::cos(theta);
    tempX = x1 * (1.0f - c) * 0.5f + x0 * (c + 1.0f) * 0.5f;
    tempY = y1 * (1.0f - c) * 0.5f + y0 * (c + 1.0f) * 0.5f;
    transform().setPosition(glm::vec3(tempX, tempY, transform().position().z));
}

// Applies the formulas of the move steps to a later phase or angle, assuming speed and path stay
// as they are. A group that is not moving gets its present position.
glm::vec3 groupOfTNTsScript::positionIn(float seconds) const {
    glm::vec3 p = transform().position();
    if (!moving()) return p;
    const float c = bd::floatMath::cos(theta + speed * seconds);
    const float alongX = x1 * (1.0f - c) * 0.5f + x0 * (c + 1.0f) * 0.5f;
    const float alongY = y1 * (1.0f - c) * 0.5f + y0 * (c + 1.0f) * 0.5f;
    switch (moveInt) {
        case 1: p.x = alongX; break;
        case 2: p.y = alongY; break;
        case 3:
            p.x = alongX;
            p.y = alongY;
            break;
        case 4: {
            const float a = degreesPerSecond * float(direction) * seconds * degreesToRadians;
            float sa = 0.0f, ca = 0.0f;
            bd::floatMath::sinCos(a, sa, ca);
            p = center + glm::vec3(v.x * ca - v.y * sa, v.x * sa + v.y * ca, v.z);
            break;
        }
        default: break;
    }
    return p;
}

// Gives bounds on the group's height for the movement to come, not for a set time. Sideways
// movement leaves the height alone, so it returns the present y for both, without slack.
void groupOfTNTsScript::heightsAhead(float& low, float& high) const {
    const float y = transform().position().y;
    low = high = y;
    if (!moving()) return;
    switch (moveInt) {
        case 2:
        case 3:
            // Between y0 and y1: the weights of the two are each within 0 and 1.
            low = std::min(y0, y1);
            high = std::max(y0, y1);
            break;
        case 4:
            // Around the centre, never further than the offset's two parts together.
            low = center.y - (std::abs(v.x) + std::abs(v.y));
            // The sum of the parts is never less than the radius and needs no square root: an
            // offset of (2, 3) gives 5 where the radius is about 3.61.
            high = center.y + (std::abs(v.x) + std::abs(v.y));
            break;
        default: return;
    }
    // Widens the range against rounding in the steps, more so for large heights: bounds of 0 and
    // 100 get 0.002 on either side.
    const float slack = 1e-3f + 1e-5f * (std::abs(low) + std::abs(high));
    low -= slack;
    high += slack;
}

void groupOfTNTsScript::circMove() {
    const float alpha = degreesPerSecond * float(direction) * world().time().deltaTime * degreesToRadians;
    float s = 0.0f, c = 0.0f;
    bd::floatMath::sinCos(alpha, s, c);
    // Turns the stored offset a little further each frame, so v carries the circle's progress and
    // theta is not used. Both new parts are computed from the old v before it is overwritten.
    v = glm::vec3(v.x * c - v.y * s, v.x * s + v.y * c, v.z);
    transform().setPosition(center + v);
}
