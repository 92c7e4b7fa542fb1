// The character's set-up numbers, the press, and the sideways steering of a fall.
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/anim/animator.h"
#include "platform/render/camera.h"
#include "platform/render/color.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "player/playerWorld.h"

namespace playertest {
namespace {

using mainSphereSetup = playerWorld;

TEST_F(mainSphereSetup, TheArcComesFromTheJumpHeight) {
    frame();
    EXPECT_EQ(mainSphere::playerState, State::idle);
    // A parabola that leaves at slope 22.627417 and returns to its start height at 1.1313709 peaks
    // halfway, at 22.627417 * 1.1313709 / 4 = 6.4. It comes down with the same slope negated,
    // which is the dYdx expected below.
    EXPECT_NEAR(access::beta(*player), 22.627417f, 1e-4f);
    EXPECT_NEAR(access::rootX(*player), 1.1313709f, 1e-5f);
    EXPECT_FLOAT_EQ(player->xSteady, access::rootX(*player));
    EXPECT_NEAR(player->dYdx, -22.627417f, 1e-4f);
    // The xFunc at which fever begins.
    EXPECT_NEAR(2.7f * player->xSteady, 3.0547f, 1e-3f);
}

TEST_F(mainSphereSetup, AStateLeftOverFromTheLastSceneIsPutBackToIdle) {
    // The state is static and outlives a scene, so the first frame of a new one has to reset it.
    mainSphere::playerState = State::died;
    frame();
    EXPECT_EQ(mainSphere::playerState, State::idle);
}

TEST_F(mainSphereSetup, TheColourFollowsTheLookInTheRenderersOverride) {
    // Chosen before the first frame, in which the character takes its colour.
    manager->isDay = 0;
    frame();
    const glm::vec4 night = bd::colorFromHsv(0.08888889f, 0.85f, 0.48f);
    const glm::vec4 shown = player->skinnedMeshRenderer->propertyBlock().getColor(glm::vec4(-1.0f));
    // At this hue red is the strongest channel and equals the value, 0.48. Blue is the weakest,
    // 0.48 * (1 - 0.85) = 0.072.
    EXPECT_NEAR(shown.r, 0.48f, 1e-4f);
    EXPECT_NEAR(shown.g, night.g, 1e-4f);
    EXPECT_NEAR(shown.b, 0.072f, 1e-4f);
    // The shared material keeps its own colour.
    EXPECT_EQ(player->skinnedMeshRenderer->sharedMaterial()->color, glm::vec4(1.0f));
}

TEST_F(mainSphereSetup, ACharacterPlacedElsewhereDriftsToTheStartingRest) {
    player->transform().setPosition({3.0f, 5.0f, 2.0f});
    // Resting closes a twelfth of the height gap each frame, so 5 shrinks to about 0.00015 after
    // 120 frames, well inside the tolerance.
    frames(120);
    EXPECT_NEAR(position().x, 0.0f, 1e-3f);
    EXPECT_NEAR(position().y, 0.0f, 1e-3f);
    EXPECT_NEAR(position().z, 0.0f, 1e-3f);
}

TEST_F(mainSphereSetup, TheFirstPressHidesTheStartScreenAndStartsTheJump) {
    frame();
    bd::SceneObject* hand = world.findIncludingInactive("bottomHand");
    // Seen active first, so that finding it hidden after the press means something.
    ASSERT_TRUE(hand->activeSelf());
    pressAndFrame();
    EXPECT_EQ(mainSphere::playerState, State::jumping);
    EXPECT_TRUE(access::gameStarted(*player));
    EXPECT_TRUE(access::fingerDown(*player));
    EXPECT_TRUE(player->destroyCollider->enabled());
    for (const char* name : {"levelSelectionBtn", "touchToBeginLabel", "dayNightBtn", "bottomHand"})
        EXPECT_FALSE(world.findIncludingInactive(name)->activeSelf()) << name;
}

TEST_F(mainSphereSetup, ATouchThatBeginsOnAButtonStartsNothing) {
    frame();
    // The level selection button sits in the top left corner.
    pressAndFrame({100.0f, 1800.0f});
    // The touch is still held here, so a press refused at its start must not be taken up in a
    // later frame.
    frames(5);
    EXPECT_EQ(mainSphere::playerState, State::idle);
    EXPECT_FALSE(access::gameStarted(*player));
    EXPECT_FALSE(access::fingerDown(*player));
}

TEST_F(mainSphereSetup, AReleaseOverAButtonLeavesTheFingerDown) {
    // A button that stays on screen in play, in the top left corner.
    scenes::hud::button(world, "pauseBtn", *canvas, scenes::hud::levelSelectionButton);
    frame();
    pressAndFrame();
    // The touch began in the open and started the jump; it slides onto the button before it lifts.
    // A release over a button is not passed on to the character.
    input.moveTouch(0, {100.0f, 1800.0f});
    frame();
    input.releaseTouch(0);
    frame();
    EXPECT_TRUE(access::fingerDown(*player));
    // A cancelled touch does not lift it either.
    input.pressTouch(0, screenMiddle);
    frame();
    input.cancelTouch(0);
    frame();
    EXPECT_TRUE(access::fingerDown(*player));
}

class mainSphereMouse : public playerWorld {
protected:
    // False builds the world without a touch screen, which leaves the mouse to act as the finger.
    mainSphereMouse() : playerWorld(false) {}
};

TEST_F(mainSphereMouse, TheLeftButtonPlaysTheFinger) {
    frame();
    input.pressTouch(0, screenMiddle);
    frames(3);
    EXPECT_EQ(mainSphere::playerState, State::idle) << "no touch screen, no touches";
    input.pressMouse(0, screenMiddle);
    frame();
    EXPECT_EQ(mainSphere::playerState, State::jumping);
    EXPECT_TRUE(access::fingerDown(*player));
    const float before = access::xPosToFollow(*player);
    input.moveMouse(screenPointBeside(screenMiddle, 1.0f));
    // Two frames are needed: the first measures the movement, the second adds three times that to
    // the goal.
    frames(2);
    EXPECT_NEAR(access::xPosToFollow(*player) - before, 3.0f, 1e-3f);
    input.releaseMouse(0);
    frame();
    EXPECT_FALSE(access::fingerDown(*player));
}

TEST_F(mainSphereMouse, AButtonPressedOverAButtonAndDraggedOffStartsNothing) {
    frame();
    input.pressMouse(0, {100.0f, 1800.0f});
    frame();
    // Where the press began decides, so dragging into the open with the button held does not turn
    // it into a press on the character.
    input.moveMouse(screenMiddle);
    frames(3);
    input.releaseMouse(0);
    frames(2);
    EXPECT_EQ(mainSphere::playerState, State::idle);
    EXPECT_FALSE(access::gameStarted(*player));
    // A fresh press does.
    input.pressMouse(0, screenMiddle);
    frame();
    EXPECT_EQ(mainSphere::playerState, State::jumping);
}

// A laptop with a touch screen: the scene loads with one of the two in use, then the player
// takes the other, which the input reports as the one used last (as the window does).
struct switchCase {
    const char* name;
    bool touchAtLoad;
};

class mainSphereSwitchesPointer : public playerWorld, public ::testing::WithParamInterface<switchCase> {
protected:
    // The parameter is already set when the fixture is constructed, so the base class can build
    // its world from it.
    mainSphereSwitchesPointer() : playerWorld(GetParam().touchAtLoad) {}
};

TEST_P(mainSphereSwitchesPointer, TheOneUsedLastPlaysWithoutAReload) {
    frame();
    // The pointer that was not in use when the scene loaded.
    const bool touchNow = !GetParam().touchAtLoad;
    // Reported before the press, so the press already arrives through the newly chosen pointer.
    input.setTouchSupported(touchNow);
    if (touchNow)
        input.pressTouch(0, screenMiddle);
    else
        input.pressMouse(0, screenMiddle);
    frame();
    EXPECT_EQ(mainSphere::playerState, State::jumping);
    EXPECT_TRUE(access::fingerDown(*player));
    const float before = access::xPosToFollow(*player);
    if (touchNow)
        input.moveTouch(0, screenPointBeside(screenMiddle, 1.0f));
    else
        input.moveMouse(screenPointBeside(screenMiddle, 1.0f));
    frames(2);
    // The goal moves three units for one unit of movement with either pointer, so a change of
    // pointer does not alter the steering.
    EXPECT_NEAR(access::xPosToFollow(*player) - before, 3.0f, 1e-3f);
    if (touchNow)
        input.releaseTouch(0);
    else
        input.releaseMouse(0);
    frame();
    EXPECT_FALSE(access::fingerDown(*player));
}

// The third argument names the tests after the cases, so a failure tells which pointer came first.
INSTANTIATE_TEST_SUITE_P(, mainSphereSwitchesPointer,
                         ::testing::Values(switchCase{"touchAtLoadThenMouse", true},
                                           switchCase{"mouseAtLoadThenTouch", false}),
                         [](const auto& param) { return std::string(param.param.name); });

using mainSphereSteering = playerWorld;

// One jumping frame from a chosen steering: the goal, the character's x and the gap so far.
struct steeringCase {
    float goal;
    float previousGap;
    // The gap left by the frame before. It sets the speed of this frame's step, so the steering
    // speeds up one frame after the gap has opened.
    float expectedRotY;
    // In degrees, 40 for each unit of gap and held to 45 either way. The limit is reached at a gap
    // of 1.125; the case with a gap of nearly 3.8 would otherwise ask for over 150.
    float expectedYawGoal;
};

class mainSphereSteeringGap : public playerWorld, public ::testing::WithParamInterface<steeringCase> {};

TEST_P(mainSphereSteeringGap, TheGapTurnsTheCharacterUpToFortyFiveDegrees) {
    const steeringCase c = GetParam();
    frame();
    pressAndFrame();
    // The steering is overwritten after the pressing frame, so the single frame below works from
    // these numbers and nothing the press left behind.
    access::mouseXLerped(*player) = 0.0f;
    access::mouseAndHeadSphereXDistance(*player) = c.previousGap;
    access::xPosToFollow(*player) = c.goal;
    access::headRotationY(*player) = 0.0f;
    frame();
    // The sideways step: 2.5 units a second plus 5 times the previous gap.
    const float step = frameTime * 5.0f * (c.previousGap + 0.5f);
    // The step is cut to the distance left, so a goal at 0.01 is reached exactly and not passed.
    const float moved = std::min(step, std::abs(c.goal)) * (c.goal < 0.0f ? -1.0f : 1.0f);
    EXPECT_NEAR(access::mouseXLerped(*player), moved, 1e-5f);
    EXPECT_NEAR(position().x, moved, 1e-5f);
    EXPECT_NEAR(access::rotYFactor(*player), c.expectedRotY, 1e-4f);
    EXPECT_NEAR(access::tempHeadRotationY(*player), c.expectedYawGoal, 1e-3f);
    // The gap is kept without its sign, since it feeds a speed; the side is carried by rotYFactor.
    EXPECT_NEAR(access::mouseAndHeadSphereXDistance(*player), std::abs(c.expectedRotY), 1e-4f);
    // A tenth of a second's share of the way, applied with the opposite sign.
    const float yaw = c.expectedYawGoal * frameTime * 10.0f;
    const glm::quat expected = bd::rotationFromEuler(0.0f, -yaw, 0.0f);
    // A quaternion and its negative are the same rotation, so the sign of the product is dropped.
    EXPECT_NEAR(std::abs(glm::dot(player->transform().localRotation(), expected)), 1.0f, 1e-6f);
}

// The step taken from a gap of zero. The table adds it to the goals so that the gap left after the
// step is a round number: 0.5 + 0.042 less the step of 0.042 leaves 0.5.
constexpr float firstStep = frameTime * 2.5f;
INSTANTIATE_TEST_SUITE_P(mainSphere, mainSphereSteeringGap,
                         ::testing::Values(steeringCase{0.09f + firstStep, 0.0f, 0.0f, 0.0f},  // under 0.1: no gap
                                           steeringCase{0.5f + firstStep, 0.0f, 0.5f, 20.0f},  // 40 degrees a unit
                                           steeringCase{-0.5f - firstStep, 0.0f, -0.5f, -20.0f},
                                           steeringCase{1.125f + firstStep, 0.0f, 1.125f, 45.0f},
                                           steeringCase{4.0f, 2.0f, 4.0f - frameTime * 12.5f,
                                                        45.0f},                      // faster with a gap
                                           steeringCase{0.01f, 0.0f, 0.0f, 0.0f}));  // reached: no overshoot

TEST_F(mainSphereSteering, AFingerMovedOneUnitMovesTheGoalThree) {
    frame();
    pressAndFrame();
    const float before = access::xPosToFollow(*player);
    input.moveTouch(0, screenPointBeside(screenMiddle, 1.0f));
    frame();
    // The movement is held in world units, not pixels, and waits here for one frame.
    EXPECT_NEAR(access::deltaX(*player), 1.0f, 1e-3f);
    // The next jumping frame takes the movement into the goal.
    frame();
    EXPECT_NEAR(access::xPosToFollow(*player) - before, 3.0f, 1e-3f);
    EXPECT_FLOAT_EQ(access::deltaX(*player), 0.0f);
    // Held still, the goal stays.
    frame();
    EXPECT_NEAR(access::xPosToFollow(*player) - before, 3.0f, 1e-3f);
}

TEST_F(mainSphereSteering, TheGoalStaysInsideTheShaftHoweverFarTheFingerSlides) {
    frame();
    pressAndFrame();
    // Written directly in place of a long slide. Three times 40 would put the goal at 120, far
    // outside the limit of 9.
    access::deltaX(*player) = 40.0f;
    frame();
    EXPECT_FLOAT_EQ(access::xPosToFollow(*player), 9.0f);
    access::deltaX(*player) = -400.0f;
    frame();
    EXPECT_FLOAT_EQ(access::xPosToFollow(*player), -9.0f);
}

TEST_F(mainSphereSteering, APressWhileFallingKeepsTheFallAndSnapsTheGoalToTheCharacter) {
    frame();
    pressAndFrame();
    // Brings xFunc to 1.5, past the arc's end at 1.13, so the character is in the straight part of
    // the fall.
    frames(90);
    // Two units move the goal by six, which the character cannot catch up with in two frames. The
    // gap this leaves is what the second press has to remove.
    input.moveTouch(0, screenPointBeside(screenMiddle, 2.0f));
    frames(2);
    input.releaseTouch(0);
    frame();
    const float xFuncBefore = player->xFunc;
    const float x = access::mouseXLerped(*player);
    ASSERT_GT(access::xPosToFollow(*player) - x, 1.0f);
    input.pressTouch(0, screenMiddle);
    frame();
    // A restarted jump would set xFunc back to 0; here it grows by one plain frame.
    EXPECT_NEAR(player->xFunc, xFuncBefore + frameTime, 1e-5f);
    EXPECT_NEAR(access::xPosToFollow(*player), access::mouseXLerped(*player), 1e-6f);
    EXPECT_TRUE(access::fingerDown(*player));
    const int jumpHash = bd::Animator::stringToHash("jump");
    int jumps = 0;
    for (int id : player->playerAnimator->firedTriggers()) jumps += id == jumpHash ? 1 : 0;
    // The first press fired the one jump, and the press in mid-fall added none.
    EXPECT_EQ(jumps, 1);
}

}  // namespace
}  // namespace playertest
