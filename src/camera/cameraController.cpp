/*
 * Steers a camera after a moving target, with one follow state active at a time. A setTo method
 * picks the state and stores angles, offsets and goals; update then runs once per frame, refreshes
 * the goals that track the target and closes part of the remaining gap through approach, turn or
 * followHeight. The states share their fields, and several setters leave some untouched, so a
 * state can start from values an earlier one left behind and the order of the calls matters. Shake
 * is a separate routine that moves the camera while update leaves it alone in the dying state.
 */
#include "camera/cameraController.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

#include "camera/smoothDamp.h"
#include "platform/core/float_math.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"

namespace {

constexpr float quarterTurn = 0.7853982f;  // pi/4: how far the dance orbit swings either way
constexpr float fullTurn = 6.2831855f;

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// to_chars without a precision writes the fewest digits that read back as the same float, so
// -20.0f becomes "-20". It adds no terminator, hence the string is built from the end pointer.
std::string shortestText(float v) {
    std::array<char, 32> text{};
    const auto end = std::to_chars(text.data(), text.data() + text.size(), v).ptr;
    return std::string(text.data(), end);
}

// Forward (+z) along `direction`, up as close to world up as it can be. Straight up or down
// there is no such up; world forward stands in for it.
glm::quat lookRotation(const glm::vec3& direction) {
    // A zero direction can't be normalized; lookAtTarget tests for that before calling.
    const glm::vec3 forward = glm::normalize(direction);
    glm::vec3 right = glm::cross(glm::vec3(0, 1, 0), forward);
    if (glm::dot(right, right) < 1e-12f) right = glm::cross(glm::vec3(0, 0, 1), forward);
    right = glm::normalize(right);
    const glm::vec3 up = glm::cross(forward, right);
    return glm::normalize(glm::quat_cast(glm::mat3(right, up, forward)));
}

}  // namespace

// --- entering the states

void cameraController::setToStart() {
    const glm::vec3 camera = cameraPosition();
    cameraState = followState::playing;
    // Taken from where the camera stands, so yToFollow below equals its present height and
    // entering play causes no vertical jump.
    yOffset = camera.y - target.y;
    xRotToFollow = 35.0f;
    yRotToFollow = 0.0f;
    endOfLevelMode = false;
    // Positive when the camera is behind the target. depthBand uses this sign too, subtracting
    // zOffset from target.z, whereas the landing and bouncing goals add a zOffset to the target's
    // z.
    zOffset = target.z - camera.z;
    theta = 0.0f;
    cameraRotatiing = false;
    danceCameraAngle = quarterTurn;
    yToFollow = target.y + yOffset;
    // Height and depth stay; only x snaps to the tower's axis.
    setCameraPosition({0.0f, yToFollow, camera.z});
}

void cameraController::setToFallingForEOL() {
    cameraState = followState::fallingForEOL;
    zOffset = -20.0f;
    xRotToFollow = 50.0f;
    yRotToFollow = 0.0f;
    endOfLevelMode = false;
    yOffset = cameraPosition().y - target.y;
    bd::Log::info("Camera ZOffset " + shortestText(zOffset));
    yToFollow = target.y + yOffset;
    // followHeight never touches z, so this doesn't move the camera while it falls. The value
    // stays for a later state whose depthBand finds the target inside its band and keeps
    // zToFollow.
    zToFollow = target.z + zOffset;
    cameraRotatiing = false;
    theta = 0.0f;
    danceCameraAngle = quarterTurn;
}

void cameraController::setToLanding(glm::vec3 newTarget, float zForSwing) {
    xRotToFollow = 35.0f;
    yRotToFollow = -20.0f;
    xOffset = 12.0f;
    yOffset = 22.0f;
    cameraState = followState::landing;
    // A zForSwing of 10 gives -22, so a larger swing depth brings the goal closer. The goal is
    // fixed here and doesn't follow the target afterwards.
    zOffset = zForSwing * 0.5f - 27.0f;
    finishingTarget = {newTarget.x + 12.0f, newTarget.y + 22.0f, newTarget.z + zOffset};
}

void cameraController::setToBouncing(glm::vec3 newTarget, float zForSwing) {
    xOffset = 18.0f;
    yRotToFollow = -30.0f;
    offsetEOL.x = 18.0f;
    cameraState = followState::bouncing;
    // Seven units further back than landing for the same zForSwing: 10 gives -29 against -22.
    // yOffset isn't set, so the height comes from the state before, 22 after landing.
    zOffset = -(34.0f - 0.5f * zForSwing);
    offsetEOL.y = yOffset;
    offsetEOL.z = zOffset;
    finishingTarget = {newTarget.x + 18.0f, newTarget.y + yOffset, newTarget.z + zOffset};
}

void cameraController::setToBonusDiving() {
    cameraState = followState::bonusDiving;
    // Keeping the present gap makes the first goal the camera's own position; it moves only once
    // the target does.
    offsetEOL = cameraPosition() - target;
}

void cameraController::setToFinished(float localDistance, float xPos) {
    xOffset = localDistance + xPos;
    zOffset = -30.0f - localDistance;
    offsetEOL = {localDistance + xPos, yOffset - 70.0f, -30.0f - localDistance};
    // x and z are places in the world; only the height goes with the target.
    finishedTarget = offsetEOL + glm::vec3(0.0f, target.y, 0.0f);
    cameraState = followState::finished;
    const glm::vec3 gap = cameraPosition() - finishedTarget;
    // Squared distance, with no root taken.
    finishedDistance = glm::dot(gap, gap);
}

void cameraController::setToSwinging(glm::vec3 newTarget, float zForSwing) {
    xRotToFollow = 10.0f;
    yRotToFollow = -30.0f;
    xOffset = 18.0f;
    yOffset = 7.0f;
    cameraState = followState::swinging;
    zOffset = 13.0f - 0.5f * zForSwing;
    xToFollow = target.x + 18.0f;  // the stored target, not newTarget
    yToFollow = newTarget.y - 7.0f;
}

void cameraController::setToFinishing(float localFinishingMult) {
    xRotToFollow = 25.0f;
    yRotToFollow = -12.0f;
    xOffset = 11.0f;
    yOffset = -25.0f;
    // Serves as the rate of both the move and the turn. yToFollow and zOffset are not set here, so
    // they carry over from the previous state.
    finishingMult = localFinishingMult;
    cameraState = followState::finishing;
    xToFollow = target.x + 11.0f;
}

void cameraController::setToPerfectFinishing() {
    xRotToFollow = 25.0f;
    yRotToFollow = -12.0f;
    xOffset = 11.0f;
    yOffset = -15.0f;
    cameraState = followState::perfectFinishing;
    xToFollow = target.x + 11.0f;
}

void cameraController::setToDancing() {
    yOffset = 15.0f;
    zOffset = -15.0f;
    cameraState = followState::dancing;
    theta = quarterTurn;
    // The orbit's own blend at theta = pi/4 (1 +- cos(pi/4)), so the run-up ends where the
    // orbit starts.
    tempAngle = danceCameraAngle * 1.7071068f * 0.5f - danceCameraAngle * 0.29289323f * 0.5f;
    // tempAngle comes to pi/4 * 0.7071, about 0.555 radians, which puts this point about 7.9 to
    // the side of the target and 12.7 behind it.
    danceTarget = {target.x + 15.0f * bd::floatMath::sin(tempAngle), target.y + 12.0f,
                   target.z - 15.0f * bd::floatMath::cos(tempAngle)};
}

void cameraController::setToChickenDancing() {
    xOffset = 13.0f;
    yOffset = 5.0f;
    zOffset = -24.0f;
    cameraState = followState::chickenDancing;
}

void cameraController::setToDying() {
    cameraState = followState::dying;
    // Shake reads this anchor and the clock below, so both must be set before it takes its first
    // step.
    shakeStartPos = cameraPosition();
    elapsedTime = 0.0f;
}

bd::Routine cameraController::Shake() {
    for (;;) {
        co_await bd::WaitSeconds{0.02};
        const float r1 = world().random().rangeFloat(-1.0f, 1.0f);
        const float r2 = world().random().rangeFloat(-1.0f, 1.0f);
        // Each offset starts from the anchor, not the last shaken position, so the jolts can't add
        // up to a drift.
        setCameraPosition(shakeStartPos + glm::vec3(0.4f * r1, 0.4f * r2, 0.0f));
        // A frame's time, not the 0.02 waited: the shake lasts as long as its frames add up to.
        elapsedTime += world().time().deltaTime;
        // With frames of 0.04 seconds the eighth pass reaches 0.32 and ends the shake, putting the
        // camera back exactly on the anchor.
        if (elapsedTime > 0.3f) {
            setCameraPosition(shakeStartPos);
            co_return;
        }
    }
}

// --- every frame

void cameraController::update() {
    const float dt = world().time().deltaTime;
    switch (cameraState) {
        case followState::playing:
            turnToPitchYawGoal(3.0f * dt);
            heightBand();
            followHeight();
            break;
        case followState::landing:
            turnToPitchYawGoal(3.0f * dt);
            approach(finishingTarget, 3.0f);
            break;
        case followState::bouncing:
            approach(finishingTarget, 2.0f);
            lookAtTarget(3.0f);
            break;
        case followState::swinging:
            depthBand();
            distance = std::abs(cameraPosition().z - zToFollow);
            approach({xToFollow, yToFollow, zToFollow}, 4.0f);
            turnToPitchYawGoal(dt);
            break;
        case followState::finishing:
            depthBand();
            approach({xToFollow, yToFollow, zToFollow}, finishingMult);
            lookAtTarget(finishingMult);
            break;
        case followState::perfectFinishing:
            depthBand();
            approach({xToFollow, yToFollow, zToFollow}, 4.0f);
            lookAtTarget(3.0f);
            break;
        case followState::dancing:
            danceOrbit();
            lookAtTarget(5.0f);
            break;
        case followState::bonusDiving:
            // The move uses offsetEOL instead; yToFollow is what a following finishing or
            // perfectFinishing state would inherit.
            yToFollow = target.y + yOffset;
            approach(target + offsetEOL, 2.0f);
            lookAtTarget(2.0f);
            break;
        case followState::finished:
            // One second of smooth time at 60 frames per second.
            setCameraPosition(smoothDamp(cameraPosition(), finishedTarget, refVel, 60.0f * dt, dt));
            turn(bd::rotationFromEuler(0.0f, -45.0f), dt);
            break;
        case followState::chickenDancing:
            approach(target + glm::vec3(xOffset, yOffset, zOffset), 3.0f);
            lookAtTarget(5.0f);
            break;
        case followState::dying:
            // Left to the shake, if one runs.
            break;
        case followState::fallingForEOL:
            turnToPitchYawGoal(3.0f * dt);
            yToFollow = target.y + yOffset;  // no band: follows up as well as down
            followHeight();
            break;
    }
}

// --- motion primitives

glm::vec3 cameraController::cameraPosition() const { return transform().position(); }

void cameraController::setCameraPosition(const glm::vec3& position) { transform().setPosition(position); }

void cameraController::approach(const glm::vec3& goal, float rate) {
    // At rate 3 and 1/60 second the fraction is 0.05, so a gap of 10 becomes 9.5. The clamp stops
    // a long frame from overshooting the goal.
    const float c = clamp01(rate * world().time().deltaTime);
    const glm::vec3 p = cameraPosition();
    setCameraPosition(p + (goal - p) * c);
}

void cameraController::turn(const glm::quat& goal, float factor) {
    const float t = clamp01(factor);
    const glm::quat from = transform().rotation();
    // The shorter way round: q and -q are the same rotation.
    const glm::quat to = glm::dot(from, goal) < 0.0f ? -goal : goal;
    // A straight blend of two unit quaternions is shorter than unit length, so it is divided by
    // its length before use.
    const glm::quat blended = from * (1.0f - t) + to * t;
    const float length = glm::length(blended);
    if (length > 1e-12f) transform().setRotation(blended / length);
}

void cameraController::turnToPitchYawGoal(float factor) {
    turn(bd::rotationFromEuler(xRotToFollow, yRotToFollow), factor);
}

void cameraController::lookAtTarget(float rate) {
    const glm::vec3 toTarget = target - cameraPosition();
    // Standing on the target there is nothing to look toward: keep the present view.
    lookOnLook = glm::dot(toTarget, toTarget) > 1e-12f ? lookRotation(toTarget) : transform().rotation();
    turn(lookOnLook, rate * world().time().deltaTime);
}

// With yOffset 10 and the camera at 30, followed is 20: a target at 25 keeps the old goal, one at
// 19 moves it to 29.
void cameraController::heightBand() {
    const float followed = cameraPosition().y - yOffset;
    // Small rises of the target (a jump's arc) leave the goal alone; any sinking moves it.
    if (target.y > followed + 8.0f)
        yToFollow = target.y + yOffset + 8.0f;
    else if (target.y < followed)
        yToFollow = target.y + yOffset;
}

void cameraController::depthBand() {
    // With zOffset 13 and the camera at 0, followed is 13 and the band runs from 20 to 21. A
    // target at 25 sets the goal to 4, one at 18 sets it to -2, and one inside leaves zToFollow as
    // it was.
    const float followed = cameraPosition().z + zOffset;
    if (target.z > followed + 8.0f)
        zToFollow = target.z - zOffset - 8.0f;
    else if (target.z < followed + 7.0f)
        zToFollow = target.z - zOffset - 7.0f;
}

void cameraController::followHeight() {
    const glm::vec3 p = cameraPosition();
    distance = std::abs(p.y - yToFollow);
    // The rate is the gap itself: a long fall is caught up fast, a small step slowly.
    const float c = clamp01(world().time().deltaTime * distance);
    // At 1/60 second a gap of 20 closes by a third, a gap of 3 by a twentieth. The same fraction
    // draws x toward 0, the tower's axis, so x settles only while there is height to make up.
    setCameraPosition({p.x - p.x * c, p.y + (yToFollow - p.y) * c, p.z});
}

void cameraController::danceOrbit() {
    distance = glm::distance(danceTarget, cameraPosition());
    // The flag latches: once within 0.2 the orbit goes on, although it then leaves danceTarget
    // behind. setToStart and setToFallingForEOL clear it; setToDancing does not.
    if (distance > 0.2f && !cameraRotatiing) {
        approach(danceTarget, 3.0f);
        return;
    }
    cameraRotatiing = true;
    theta = std::fmod(theta + 0.3f * world().time().deltaTime, fullTurn);
    const float c = bd::floatMath::cos(theta);
    // Reduces to danceCameraAngle * c, so the angle swings between plus and minus
    // danceCameraAngle, one full swing taking about 21 seconds at 0.3 radians per second.
    tempAngle = danceCameraAngle * (c + 1.0f) * 0.5f - danceCameraAngle * (1.0f - c) * 0.5f;
    approach({target.x + 15.0f * bd::floatMath::sin(tempAngle), target.y + 12.0f,
              target.z - 15.0f * bd::floatMath::cos(tempAngle)},
             3.0f);
}
