/*
 * Drives the player character as a state machine: each update runs the step of the current
 * playerState, and presses, contacts and delayed calls switch that state. The idle and jumping
 * steps raise CheckForInput, whose handler turns touch or mouse into press, move and release; the
 * other steps leave input unread. Height comes from xFunc, the progress along a parabola given by
 * alpha and beta, which restarts from zero at a leap, a landing, the death and the final bounce.
 * Long falls raise playerLevel through fever, which steepens the fall, enlarges the destruction
 * sphere and decides how the level ends.
 */
#include "player/mainSphere.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

#include "camera/cameraController.h"
#include "game/GlobalGameManager.h"
#include "hazards/boxPlatformManager.h"
#include "hud/ScoreManager.h"
#include "hud/commentsScript.h"
#include "hud/levelProgresionScript.h"
#include "hud/powerSliderScript.h"
#include "hud/unreadableLevelScreen.h"
#include "platform/anim/animator.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/camera.h"
#include "platform/render/color.h"
#include "platform/render/particle_system.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/ui/pointer_hit_test.h"
#include "player/fallModel.h"
#include "pool/ObjectPooler.h"
#include "pool/objectLayers.h"
#include "world/worldGenerator.h"

// Static, so the value outlives the object and a reloaded scene would begin in the state the last
// one ended in; beginSetup puts it back to idle for that reason.
mainSphere::PlayerState mainSphere::playerState = mainSphere::PlayerState::idle;

namespace {

constexpr float restAbovePlatform = 4.0f;
constexpr float danceBelowLevelEnd = 11.45f;
constexpr int coinScore = 2;

// The weight is clamped, so a long frame ends on the goal instead of swinging past it: dt * 10
// with dt = 0.2 gives 2, which counts as 1.
float lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

}  // namespace

std::string_view playerStateName(mainSphere::PlayerState state) {
    using s = mainSphere::PlayerState;
    // The switch has no default, so a compiler can warn when a new state lacks a name; the return
    // after it covers values outside the enum.
    switch (state) {
        case s::idle: return "idle";
        case s::jumping: return "jumping";
        case s::bouncing: return "bouncing";
        case s::dancing: return "dancing";
        case s::bonusDiving: return "bonusDiving";
        case s::finished: return "finished";
        case s::stopped: return "stopped";
        case s::died: return "died";
    }
    return "unknown";
}

mainSphere::mainSphere()
    : startJumpHash(bd::Animator::stringToHash("jump")),
      xFuncHash(bd::Animator::stringToHash("xFunc")),
      landedHash(bd::Animator::stringToHash("landed")),
      levelEndHash(bd::Animator::stringToHash("levelEnd")),
      diedHash(bd::Animator::stringToHash("died")),
      chickenDanceHash(bd::Animator::stringToHash("chickenDance")) {}

// The strings given to invoke and startRoutine in this class are the names listed here, so
// renaming a method means changing its entry and those calls together. The arrays are static
// because the returned table refers to them after the call ends.
const bd::OperationTable& mainSphere::operationTable() const {
    static constexpr bd::NamedOperation operations[] = {
        bd::operation<&mainSphere::stopPlayer>("stopPlayer"), bd::operation<&mainSphere::reloadScene>("reloadScene"),
        bd::operation<&mainSphere::setCameraToFinished>("setCameraToFinished"),
        bd::operation<&mainSphere::gameWonAfterDiving>("gameWonAfterDiving"),
        // Not called by the game itself; animation events may call them by name.
        bd::operation<&mainSphere::hideOnStart>("hideOnStart"),
        bd::operation<&mainSphere::enterBonusDiving>("enterBonusDiving"),
        bd::operation<&mainSphere::resetTimeScale>("resetTimeScale")};
    static constexpr bd::NamedRoutine routines[] = {
        bd::routine<&mainSphere::startCounting>("startCounting"),
        bd::routine<&mainSphere::idleCounting>("idleCounting"),
        bd::routine<&mainSphere::increaseSphereColliderSize>("increaseSphereColliderSize"),
        bd::routine<&mainSphere::slowDownTime>("slowDownTime")};
    static constexpr bd::OperationTable table{operations, routines};
    return table;
}

void mainSphere::onCreated() { _propBlock = bd::MaterialOverride{}; }

// Paired with onDeactivated: the subscription holds a pointer to this object, so it has to be
// withdrawn when the object goes inactive.
void mainSphere::onActivated() { CheckForInput.subscribe<&mainSphere::CheckInputForLastUsed>(this); }

void mainSphere::onDeactivated() { CheckForInput.unsubscribe<&mainSphere::CheckInputForLastUsed>(this); }

void mainSphere::start() { beginSetup(); }

void mainSphere::update() { CommonCheckForInput(); }

// --- set-up

void mainSphere::beginSetup() {
    xFuncMultiplier = 1.0f;
    fingerDown = false;

    maxY = fallModel::leapHeight;
    alpha = -20.0f;
    divingPosZ = -30.0f;
    zFuncMultiplier = 20.0f;
    idleXPos = 0.0f;
    playerState = PlayerState::idle;

    // Solves the parabola for its peak: alpha * x * x + beta * x tops out at -beta * beta / (4 *
    // alpha). With alpha = -20 and maxY = 6.4, beta is sqrt(512), about 22.63, and rootX, where
    // the arc is back at its starting height, is about 1.13. A change to alpha or maxY must come
    // before these lines.
    beta = std::sqrt(-4.0f * alpha * maxY);
    playerLevel = 0;
    rootX = -beta / alpha;

    powerSliderScriptRef->targetFillRate = 0.0f;
    powerSliderScriptRef->animateAndSetFillRate();

    isInFever = false;
    xSteady = rootX;
    // The arc's slope at rootX, here -beta or about -22.6, so the straight fall that follows the
    // arc begins at the speed the arc ended with.
    dYdx = beta + rootX * (2.0f * alpha);

    mainCameraController->xRotToFollow = 35.0f;

    dayColor = bd::colorFromHsv(0.041666668f, 0.6f, 0.89f);
    nightColor = bd::colorFromHsv(0.08888889f, 0.85f, 0.48f);

    rotYFactor = 0.0f;
    zFunc = 0.0f;
    died = false;

    // Kept for pointerToWorld, which needs the distance from the camera to the plane z = 0 that
    // the leaps run in.
    cameraZPos = mainCamera->transform().position().z;

    collisionY = 0.0f;
    xFunc = 0.0f;
    yFunc = 0.0f;
    headRotationY = 0.0f;
    headRotationX = 0.0f;

    const GlobalGameManager* manager = GlobalGameManager::instance;
    changeCharacterColor(manager && manager->isDay == 1 ? dayColor : nightColor);

    initialY = 0.0f;
    // The world generator must already know levelEndY here. The level runs downwards from zero, so
    // an end at -200 gives a distance of 200.
    levelProgress->totalDistance = 0.0f - worldGenerator::instance->levelEndY;

    xRotFalling = 40.0f;
    xRotIdle = 30.0f;
    maxPlayerLevel = 4;
    idleYToFollow = 0.0f;

    // The camera gets its target before setToStart is called.
    mainCameraController->target = position();
    mainCameraController->setToStart();
}

// --- every frame

void mainSphere::CommonCheckForInput() {
    const float dt = world().time().deltaTime;
    // One step runs per frame, chosen by the state at its start: a press handled inside a step
    // takes effect with the next frame's step. A stopped character has no step and stays where it
    // was.
    switch (playerState) {
        case PlayerState::idle: idleStep(dt); break;
        case PlayerState::jumping: jumpingStep(dt); break;
        case PlayerState::bouncing: bouncingStep(dt); break;
        case PlayerState::dancing: dancingStep(); break;
        case PlayerState::bonusDiving: bonusDivingStep(dt); break;
        case PlayerState::finished: finishedStep(dt); break;
        case PlayerState::stopped: break;
        case PlayerState::died: diedStep(dt); break;
    }
}

void mainSphere::idleStep(float dt) {
    rigidBody->setVelocity(glm::vec3(0.0f));
    // Closes a share of the remaining distance each frame, about 8% at 60 frames per second. From
    // 0.2 seconds a frame the clamp makes it arrive at once rather than overshoot.
    const float t = std::clamp(dt * 5.0f, 0.0f, 1.0f);
    const glm::vec3 p = position();
    const glm::vec3 goal{idleXPos, idleYToFollow, 0.0f};
    setPosition(p + (goal - p) * t);
    mainCameraController->xRotToFollow = xRotIdle;
    tempHeadRotationY = 0.0f;
    headRotationY = lerp(headRotationY, 0.0f, dt * 10.0f);
    applyFacing();
    // Input is read after the move, so a press here starts its leap from the next frame on.
    CheckForInput.raise();
}

void mainSphere::jumpingStep(float dt) {
    // With the multiplier at 1, xFunc is the number of seconds since the leap began.
    xFunc += xFuncMultiplier * dt;
    playerAnimator->setFloat(xFuncHash, xFunc);

    // The test on xFunc stays true for the rest of the fall, so isInFever is what keeps fever from
    // starting again each frame. With xSteady about 1.13 it begins after about 3.05 seconds.
    if (fallModel::entersFever(xFunc, xSteady) && !isInFever) enterFeverMode();

    // Past xSteady the parabola would go on accelerating, so the height is carried on from the
    // last frame at the constant slope dYdx. This also lets fever steepen the fall by changing
    // dYdx alone, without a jump in height.
    if (xFunc > xSteady) {
        mainCameraController->xRotToFollow = xRotFalling;
        yFunc += xFuncMultiplier * dYdx * dt;
    } else {
        mainCameraController->xRotToFollow = xRotIdle;
        yFunc = arc(xFunc);
    }

    // Uses up the drag recorded by the last input pass. deltaX is cleared at once, or a finger
    // that stopped moving would go on pushing the goal.
    xPosToFollow = fallModel::steeringGoal(xPosToFollow, deltaX);
    deltaX = 0.0f;
    // The sideways speed grows with the gap left in the previous frame.
    mouseXLerped = fallModel::steer(mouseXLerped, xPosToFollow, mouseAndHeadSphereXDistance, dt);
    // The gap that remains sets both the turn of the body and, through
    // mouseAndHeadSphereXDistance, the speed of the next frame's follow. A gap of 2 gives 5 * (2 +
    // 0.5) = 12.5 units per second.
    const float gap = fallModel::followGap(xPosToFollow, mouseXLerped);
    rotYFactor = gap;

    // The turn reaches its 45 degree limit at a gap of 1.125.
    tempHeadRotationY = std::clamp(gap * 40.0f, -45.0f, 45.0f);
    headRotationY = lerp(headRotationY, tempHeadRotationY, dt * 10.0f);
    applyFacing();

    // Taken before setPosition, so the camera's target is where the character stood before this
    // frame's step.
    mainCameraController->target = position();
    mouseAndHeadSphereXDistance = std::abs(rotYFactor);
    setPosition({mouseXLerped, yFunc, 0.0f});
    setProgress();
    CheckForInput.raise();
    // Must come after the input pass: move measures its drag from prevMousePos, so updating it
    // earlier would make the drag zero, and not updating it would count the same drag again.
    prevMousePos = mousePos;
}

void mainSphere::bouncingStep(float dt) {
    mainCameraController->target = position();
    const float x0 = xFunc;
    xFunc = x0 + 2.0f * dt;
    // z runs back by 8 for each unit of xFunc. At the switch to diving, 1.5 * rootX = 3.75, that
    // is -30 from the swing's centre, which is divingPosZ when the centre has z = 0, so the dive
    // takes over without a jump.
    bouncingZ = swingCenter.z - 8.0f * xFunc;
    yFunc = arc(xFunc);
    setPosition({position().x, yFunc, bouncingZ});
    // Tests the value from before this step, so the switch comes one frame after the limit is
    // reached. At 2 units per second that is a little under 1.9 seconds into the bounce.
    if (x0 >= 1.5f * rootX) playerState = PlayerState::bonusDiving;
}

void mainSphere::dancingStep() {
    const glm::vec3 p = position();
    setPosition({p.x, worldGenerator::instance->levelEndY - danceBelowLevelEnd, p.z});
}

// Continues the arc begun by bounce; only z is handled differently, easing to divingPosZ before
// finishedStep uses it.
void mainSphere::bonusDivingStep(float dt) {
    bouncingZ = lerp(bouncingZ, divingPosZ, 2.0f * dt);
    finishedStep(dt);
}

void mainSphere::finishedStep(float dt) {
    xFunc += 2.0f * dt;
    yFunc = arc(xFunc);
    setPosition({position().x, yFunc, bouncingZ});
}

// Runs a fresh arc from the place of death while zFunc carries the character along z at 20 units
// per second, until the reloadScene call that die has scheduled.
void mainSphere::diedStep(float dt) {
    headRotationX = lerp(headRotationX, 0.0f, dt * 10.0f);
    applyFacing();
    xFunc += xFuncMultiplier * dt;
    zFunc += zFuncMultiplier * dt;
    yFunc = arc(xFunc);
    setPosition({position().x, yFunc, zFunc});
}

void mainSphere::applyFacing() {
    transform().setLocalRotation(bd::rotationFromEuler(headRotationX, -headRotationY, 0.0f));
}

void mainSphere::setProgress() {
    // Progress is read from the camera, less its offset, and not from the character, so the bar
    // moves as smoothly as the view. With the camera 50 below its starting offset the distance is
    // 50.
    levelProgress->currentDistance = initialY - (mainCamera->transform().position().y - mainCameraController->yOffset);
    levelProgress->setFillRate();
}

void mainSphere::beginFalling() {
    gameStarted = true;
    levelSelectionBtn->setActive(false);
    touchToBeginLabel->setActive(false);
    dayNightButton->setActive(false);
    bottomHand->setActive(false);
}

void mainSphere::stopPlayer() {
    powerSliderScriptRef->sceneObject().setActive(false);
    playerState = PlayerState::stopped;
    skinnedMeshRenderer->setEnabled(false);
}

void mainSphere::reloadScene() { GlobalGameManager::instance->reloadScene(); }

void mainSphere::changeCharacterColor(glm::vec4 targetColor) {
    // The current block is fetched first, so that writing it back changes the colour and keeps its
    // other overrides.
    skinnedMeshRenderer->getPropertyBlock(_propBlock);
    _propBlock.setColor(targetColor);
    skinnedMeshRenderer->setPropertyBlock(_propBlock);
}

void mainSphere::hideOnStart() { levelSelectionBtn->setActive(false); }

void mainSphere::enterBonusDiving() { playerState = PlayerState::bonusDiving; }

// --- input

void mainSphere::CheckInputForLastUsed() {
    // Asked at every invocation, not once per scene: a laptop with a touch screen plays with
    // the finger or the mouse, whichever it was last (the input says so; scripts play a finger).
    if (unreadableLevelScreenRef && unreadableLevelScreenRef->shown()) return;
    const bd::Input* input = world().service<bd::Input>();
    // Without an input service this takes the touch path, which returns at once.
    if (!input || input->touchSupported())
        CheckInputForDevices();
    else
        CheckInputForEditor();
}

void mainSphere::CheckInputForDevices() {
    const bd::Input* input = world().service<bd::Input>();
    if (!input || input->touchCount() == 0) return;
    // Only the first touch steers; further fingers are not looked at.
    const bd::Touch touch = input->getTouch(0);
    // A finger held still or cancelled does nothing: spare it the look under the pointer.
    if (touch.phase == bd::TouchPhase::stationary || touch.phase == bd::TouchPhase::canceled) return;
    if (IsPointerOverUIObject()) return;
    switch (touch.phase) {
        case bd::TouchPhase::began: press(touch.position); break;
        case bd::TouchPhase::moved: move(touch.position); break;
        case bd::TouchPhase::ended: release(); break;
        case bd::TouchPhase::stationary:
        case bd::TouchPhase::canceled: break;
    }
}

void mainSphere::CheckInputForEditor() {
    const bd::Input* input = world().service<bd::Input>();
    if (!input) return;
    // With the button neither pressed, held nor released there is nothing to ignore.
    if (!input->mouseButtonDown(0) && !input->mouseButton(0) && !input->mouseButtonUp(0)) return;
    if (IsPointerOverUIObject()) return;
    // The order matters in the frame of the click, when the button counts as both pressed and
    // held: press sets prevMousePos to the pointer, so the move after it yields a drag of zero.
    // Release comes last, so a click that begins and ends in one frame leaves fingerDown false.
    if (input->mouseButtonDown(0)) press(input->mousePosition());
    if (input->mouseButton(0)) {
        // A button held since before the first press, dragged off a button, starts nothing.
        if (!gameStarted) return;
        move(input->mousePosition());
    }
    if (input->mouseButtonUp(0)) release();
}

bool mainSphere::IsPointerOverUIObject() const { return bd::isPointerOverElement(world(), pointerPosition()); }

glm::vec2 mainSphere::pointerPosition() const {
    const bd::Input* input = world().service<bd::Input>();
    if (!input) return glm::vec2(0.0f);
    return input->touchCount() > 0 ? input->getTouch(0).position : input->mousePosition();
}

glm::vec3 mainSphere::pointerToWorld(glm::vec2 screenPoint) const {
    return mainCamera->screenToWorldPoint({screenPoint.x, screenPoint.y, -cameraZPos});
}

void mainSphere::defineCollidersForDestroy() { destroyCollider->setEnabled(true); }

void mainSphere::press(glm::vec2 screenPoint) {
    if (!gameStarted) {
        beginFalling();
        // The first leap has no landing before it to set its base height, so it is taken from
        // where the character stands; later leaps use the one land stored.
        collisionY = position().y;
    }
    // A press while already falling lets the fall run on.
    if (playerState == PlayerState::idle) {
        xFunc = 0.0f;
        playerAnimator->setTrigger(startJumpHash);
    }
    // A landing trigger not yet consumed would otherwise play the landing over the new leap.
    playerAnimator->resetTrigger(landedHash);
    // While this is set, land refuses platforms, and the destruction collider enabled below stays
    // on: holding falls on through, letting go allows the next platform contact to be a landing.
    fingerDown = true;
    defineCollidersForDestroy();
    playerState = PlayerState::jumping;
    if (idleCountRoutine) {
        stopRoutine(idleCountRoutine);
        idleCountRoutine = {};
    }
    commentsScriptRef->commentHide();
    const glm::vec3 p = pointerToWorld(screenPoint);
    mousePos = p;
    prevMousePos = p;
    deltaX = 0.0f;
    // Steering restarts from where the character is: a press alone moves nothing sideways.
    xPosToFollow = mouseXLerped;
}

void mainSphere::move(glm::vec2 screenPoint) {
    if (!gameStarted) return;
    const glm::vec3 p = pointerToWorld(screenPoint);
    mousePos = p;
    // Measured from the last frame's pointer, not added up, so several moves within one frame
    // still give the frame's whole drag.
    deltaX = p.x - prevMousePos.x;
}

void mainSphere::release() { fingerDown = false; }

// --- contacts

void mainSphere::onTriggerEnter(bd::Collider& other) {
    switch (other.layer()) {
        case layers::coin: collectCoin(other.sceneObject()); break;
        case layers::diveGoal: reachDiveGoal(); break;
        case layers::dayPlatform:
        case layers::nightPlatform: land(other.sceneObject()); break;
        default: break;
    }
}

void mainSphere::onCollisionEnter(const bd::Collision& contact) {
    switch (contact.layer()) {
        case layers::tntStick: die(); break;
        case layers::endOfLevelFloor: reachLevelEnd(*contact.sceneObject); break;
        default: break;
    }
}

void mainSphere::collectCoin(bd::SceneObject& coin) {
    ScoreManager::instance->addScore(coinScore);
    coin.setActive(false);
    ++coinCount;
}

void mainSphere::reachDiveGoal() {
    if (died || diveGoalReached) return;
    // Set before the calls are scheduled, so a second contact cannot schedule them twice. The
    // character vanishes after 1 second and the scores follow at 4.
    diveGoalReached = true;
    playerState = PlayerState::finished;
    invoke("stopPlayer", 1.0);
    invoke("gameWonAfterDiving", 4.0);
    playHaptic(bd::HapticKind::win);
}

void mainSphere::land(const bd::SceneObject& platform) {
    // Not on the rising arc, not while the finger holds, never after the death.
    if (!fallModel::mayLand(xFunc, rootX) || fingerDown || died) return;
    xFunc = 0.0f;
    // The same height serves as the idle goal and as the base of the next leap, so a leap begins
    // where the idle glide settles. A platform at -20 gives -16.
    collisionY = platform.transform().position().y + restAbovePlatform;
    idleYToFollow = collisionY;
    destroyCollider->setEnabled(false);
    // The old count is stopped before a new one starts, or two of them would show and hide the
    // comment at different times.
    if (idleCountRoutine) stopRoutine(idleCountRoutine);
    idleCountRoutine = startRoutine("idleCounting");
    playerState = PlayerState::idle;
    playerAnimator->setTrigger(landedHash);
    idleXPos = position().x;
    boxPlatformManager::instance->deactivatePassedPlatforms(collisionY);
    if (isInFever) exitFeverMode();
    ++landingCount;
}

void mainSphere::die() {
    if (died || levelEndReached) return;
    // Fever has to end while the setup's arc is still in force, as it recomputes the fall's slope
    // and stops the level count.
    if (isInFever) exitFeverMode();
    playerState = PlayerState::died;
    GlobalGameManager::instance->MoravelGameFail(ScoreManager::instance->currentScore);
    playerAnimator->setTrigger(diedHash);
    xFunc = 0.0f;
    died = true;
    // Stored together with the zeroed xFunc, so the arc of the death starts at the point of the
    // hit.
    collisionY = position().y;
    invoke("reloadScene", 2.5);
    playHaptic(bd::HapticKind::lose);
}

void mainSphere::reachLevelEnd(bd::SceneObject& floor) {
    if (died || levelEndReached) return;
    levelEndReached = true;
    // bounce sets playerLevel to zero, but setCameraToFinished needs the level reached 1.3 seconds
    // later, so it is saved first.
    finishingPlayerLevel = playerLevel;
    if (playerLevel != 0)
        bounce();
    else
        dance(floor);
}

void mainSphere::bounce() {
    // The count must stop before playerLevel is cleared, since its next tick would raise the level
    // again during the bounce.
    if (StartCountingRoutine) {
        stopRoutine(StartCountingRoutine);
        StartCountingRoutine = {};
    }
    flameParticleSystem->stop();
    playerLevel = 0;
    placeDestructionSphere(destructionSphereScales[0]);
    ObjectPooler::SharedInstance->deactivateUselessObjects(position().y + 50.0f);
    invoke("setCameraToFinished", 1.3);
    levelProgress->sceneObject().setActive(false);
    playerState = PlayerState::bouncing;
    swingCenter = position();
    mainCameraController->setToBouncing(position(), -20.0f);
    playerAnimator->setTrigger(levelEndHash);
    xFunc = 0.0f;
    yFunc = 0.0f;
    // A lower, longer arc that carries on into the dive.
    alpha = -3.5f;
    // These follow from alpha: -beta / alpha = 2.5 is the root, and the peak is 8.75 * 8.75 / 14,
    // about 5.5 above the start. Changing alpha or beta means changing rootX too, which times the
    // switch to diving.
    beta = 8.75f;
    rootX = 2.5f;
    dYdx = -40.25f;
    collisionY = position().y;
}

void mainSphere::dance(bd::SceneObject& floor) {
    if (isInFever) exitFeverMode();
    playHaptic(bd::HapticKind::medium);
    // With its collider off the floor no longer pushes against the character, which dancingStep
    // holds at a fixed height below the level's end. A floor without a box collider is left as it
    // is.
    if (auto* collider = floor.getComponent<bd::BoxCollider>()) collider->setEnabled(false);
    levelProgress->sceneObject().setActive(false);
    powerSliderScriptRef->sceneObject().setActive(false);
    playerAnimator->setTrigger(chickenDanceHash);
    playerState = PlayerState::dancing;
    mainCameraController->target = position();
    mainCameraController->setToChickenDancing();
    ScoreManager::instance->showHighScores(position(), false);
}

void mainSphere::setCameraToFinished() {
    // Indexed by the saved level, which is at least 1 here because bounce is taken only for a
    // level other than zero. The size sets both the end collider and the camera's distance.
    const float size = colliderEOLSizes[static_cast<std::size_t>(finishingPlayerLevel)];
    ScoreManager::instance->setEOLColliderSize(size);
    mainCameraController->setToFinished(size + 60.0f, position().x);
}

void mainSphere::gameWonAfterDiving() { ScoreManager::instance->showHighScores(position(), true); }

// --- fever, counting and time

void mainSphere::enterFeverMode() {
    if (playerLevel < maxPlayerLevel) {
        playerLevel += 1;
        setPlayerLevel();
    }
    playHaptic(bd::HapticKind::soft);
    isInFever = true;
    if (StartCountingRoutine) {
        stopRoutine(StartCountingRoutine);
        StartCountingRoutine = {};
    }
    // The first level comes with fever itself and the count adds one every two seconds, so the
    // fourth and last is reached about six seconds into it.
    StartCountingRoutine = startRoutine("startCounting");
    flameParticleSystem->play();
}

// The level is zeroed before setPlayerLevel, whose zero branch stops the running growth and
// restores the normal slope and sphere size.
void mainSphere::exitFeverMode() {
    playerLevel = 0;
    setPlayerLevel();
    isInFever = false;
    if (StartCountingRoutine) {
        stopRoutine(StartCountingRoutine);
        StartCountingRoutine = {};
    }
    flameParticleSystem->stop();
}

bd::Routine mainSphere::startCounting() {
    for (;;) {
        co_await bd::WaitSeconds{fallModel::feverLevelSeconds};
        playHaptic(bd::HapticKind::soft);
        // The pool may have no free marker; the level still rises then. At the top level the pulse
        // and marker go on while playerLevel stays put.
        if (bd::SceneObject* marker = ObjectPooler::SharedInstance->GetPooledObject(layers::levelUpMarker)) {
            marker->transform().setPosition(position() + glm::vec3(0.0f, -2.0f, 0.0f));
            marker->setActive(true);
        }
        if (playerLevel < maxPlayerLevel) {
            playerLevel += 1;
            setPlayerLevel();
        }
    }
}

bd::Routine mainSphere::idleCounting() {
    int counter = 0;
    for (;;) {
        co_await bd::WaitSeconds{1.0};
        counter += 1;
        // The comment shows after five idle seconds and hides after ten, when the count ends. A
        // press before that stops the routine and hides the comment itself.
        if (counter == 5) commentsScriptRef->commentShow(position());
        if (counter >= 10) {
            commentsScriptRef->commentHide();
            co_return;
        }
    }
}

bd::Routine mainSphere::slowDownTime() {
    bd::Time& time = world().time();
    time.timeScale = 0.2f;
    for (;;) {
        co_await bd::WaitSeconds{0.02};
        time.timeScale = std::min(time.timeScale + 0.1f, 1.0f);
        // Eight steps of 0.1 lead from 0.2 to 1. The margin below 1 absorbs float rounding, and
        // the exact value is then written.
        if (time.timeScale > 0.97f) {
            time.timeScale = 1.0f;
            co_return;
        }
    }
}

void mainSphere::resetTimeScale() { world().time().timeScale = 1.0f; }

// --- player level, size and colour

void mainSphere::setPlayerLevel() {
    // The level indexes the emission and speed tables here, and the slope and scale tables in the
    // growth routine, so each needs an entry for levels 0 to maxPlayerLevel.
    if (playerLevel > maxPlayerLevel) return;
    const auto level = static_cast<std::size_t>(playerLevel);
    powerSliderScriptRef->targetFillRate = static_cast<float>(playerLevel) / static_cast<float>(maxPlayerLevel);
    powerSliderScriptRef->animateAndSetFillRate();

    flameParticleSystem->setEmissionRate(particleEmissions[level]);
    flameParticleSystem->setShapeRadius(particleSpeeds[level] * 0.3f);
    flameParticleSystem->setStartSpeed(particleSpeeds[level]);

    if (playerLevel != 0) {
        // A growth still running goes on beside the new one.
        increaseSizeRoutine = startRoutine("increaseSphereColliderSize");
    } else {
        if (increaseSizeRoutine) {
            stopRoutine(increaseSizeRoutine);
            increaseSizeRoutine = {};
        }
        // Undoes the steepening that growth applied: the slope of the arc at xSteady again, as
        // beginSetup computed it.
        dYdx = beta + alpha * 2.0f * xSteady;
        placeDestructionSphere(destructionSphereScales[0]);
    }
}

bd::Routine mainSphere::increaseSphereColliderSize() {
    float size = destroyColliderGO->transform().localScale().x;
    // The goal is fixed when the growth starts, while the slope below is looked up anew at each
    // step.
    const float target = destructionSphereScales[static_cast<std::size_t>(playerLevel)];
    for (;;) {
        co_await bd::WaitSeconds{0.02};
        size += 0.2f;
        placeDestructionSphere(size);
        // The level may have changed while this growth ran: the slope follows the level of now.
        const float levelSlope = playerSpeeds[static_cast<std::size_t>(playerLevel)];
        // Falling slopes are negative, so a faster fall is a smaller number. The slope eases down
        // by 0.1 a step while the sphere grows by 0.2, and what is left is made up in one go at
        // the end.
        if (dYdx > levelSlope) dYdx -= 0.1f;
        if (size >= target) {
            placeDestructionSphere(target);
            dYdx = levelSlope;
            co_return;
        }
    }
}

void mainSphere::smoothChangeMainBallColor(glm::vec4 localColor) { startRoutine(smoothColorChange(localColor)); }

bd::Routine mainSphere::smoothColorChange(glm::vec4 targetColor) {
    // Counted in whole steps, so that twenty of them end on the colour however floats add up.
    int steps = 0;
    // The starting colour is read once; reading it at each step would blend from an already
    // blended colour and bend the even fade. Step 5 of 20 is thus a quarter of the way.
    const glm::vec4 initial = _propBlock.getColor(skinnedMeshRenderer->shownColor());
    for (;;) {
        co_await bd::WaitSeconds{0.02};
        ++steps;
        const float step = static_cast<float>(steps) * 0.05f;
        skinnedMeshRenderer->getPropertyBlock(_propBlock);
        _propBlock.setColor(initial + (targetColor - initial) * std::clamp(step, 0.0f, 1.0f));
        skinnedMeshRenderer->setPropertyBlock(_propBlock);
        if (step >= 1.0f) {
            skinnedMeshRenderer->getPropertyBlock(_propBlock);
            _propBlock.setColor(targetColor);
            skinnedMeshRenderer->setPropertyBlock(_propBlock);
            co_return;
        }
    }
}

// --- helpers

void mainSphere::placeDestructionSphere(float size) {
    // The sphere's lowest point stays 2 below the character's origin as it grows.
    destroyColliderGO->transform().setLocalScale(glm::vec3(size));
    // For a sphere one unit across at scale 1: size 4 puts the centre at 0 with radius 2, size 6
    // puts it at 1 with radius 3, and both reach down to -2. Scale and position must therefore
    // change together.
    destroyColliderGO->transform().setLocalPosition(glm::vec3(0.0f, size * 0.5f - 2.0f, 0.0f));
}

void mainSphere::playHaptic(bd::HapticKind kind) const {
    // A world without a haptics service simply plays nothing.
    if (bd::Haptics* haptics = world().service<bd::Haptics>()) haptics->play(kind);
}

glm::vec3 mainSphere::position() const { return transform().position(); }

void mainSphere::setPosition(const glm::vec3& p) { transform().setPosition(p); }
