// Entering the follow states: the goals each one works out, once, from the target and the
// camera's place at the moment of the call.
#include <cmath>
#include <functional>
#include <string>

#include "camera/cameraFixture.h"
#include "platform/core/log.h"

namespace {

// This is pi/4 in radians, or 45 degrees.
constexpr float quarterTurn = 0.7853982f;

using StatesTest = cameraFixture;

// danceCameraAngle is zero until setToStart runs, which is why dancing without a start has no
// swing.
TEST_F(StatesTest, ConstructionStartsPlayingWithNoGoals) {
    EXPECT_EQ(camera.state(), followState::playing);
    EXPECT_EQ(camera.yOffset, 0.0f);
    EXPECT_EQ(camera.xRotToFollow, 0.0f);
    EXPECT_EQ(access::danceCameraAngle(camera), 0.0f);
}

// The offsets come from the places at the call: height 30 - 20 = 10 and depth 0 - (-40) = 40. The
// target's x is 1, so ending at x 0 shows that the camera snaps to the axis and not to the target.
// The pitch is planted at 40 to prove that it is overwritten.
TEST_F(StatesTest, StartMeasuresOffsetsFromTheTargetAndSnapsXToTheAxis) {
    place({4, 30, -40});
    camera.target = {1, 20, 0};
    camera.xRotToFollow = 40.0f;
    camera.setToStart();

    EXPECT_EQ(camera.state(), followState::playing);
    EXPECT_FLOAT_EQ(camera.yOffset, 10.0f);
    EXPECT_FLOAT_EQ(access::zOffset(camera), 40.0f);
    EXPECT_FLOAT_EQ(access::yToFollow(camera), 30.0f);
    EXPECT_EQ(position(), glm::vec3(0, 30, -40));
    EXPECT_FLOAT_EQ(camera.xRotToFollow, 35.0f);
    EXPECT_FLOAT_EQ(camera.yRotToFollow, 0.0f);
    EXPECT_FLOAT_EQ(access::danceCameraAngle(camera), quarterTurn);
}

TEST_F(StatesTest, FallingForEndOfLevelKeepsTheHeightOffsetAndLogsTheDepthOffset) {
    place({3, 12, -40});
    camera.target = {0, -8, 0};
    // The history is emptied first so that the single entry counted below can only come from this
    // call. Quiet mode still records entries, and it is switched off before the checks so that a
    // failed ASSERT, which leaves the test early, cannot leave the log quiet.
    bd::Log::clearHistory();
    bd::Log::setQuiet(true);
    camera.setToFallingForEOL();
    bd::Log::setQuiet(false);

    EXPECT_EQ(camera.state(), followState::fallingForEOL);
    // The height offset is 12 - (-8) = 20, so the goal of -8 + 20 is the camera's present height.
    EXPECT_FLOAT_EQ(camera.yOffset, 20.0f);
    EXPECT_FLOAT_EQ(access::yToFollow(camera), 12.0f);
    EXPECT_FLOAT_EQ(access::zToFollow(camera), -20.0f);
    EXPECT_FLOAT_EQ(camera.xRotToFollow, 50.0f);
    ASSERT_EQ(bd::Log::history().size(), 1u);
    EXPECT_FALSE(bd::Log::history()[0].error);
    EXPECT_EQ(bd::Log::history()[0].text, "Camera ZOffset -20");
}

// Landing and bouncing both set their goal point from a new target and the swing depth.
struct swingGoalCase {
    const char* name;
    std::function<void(cameraController&, glm::vec3, float)> enter;
    float zForSwing;
    float zOffset;
    glm::vec3 fromNewTarget;  // finishingTarget - newTarget
};

class SwingGoalTest : public cameraFixture, public ::testing::WithParamInterface<swingGoalCase> {};

// The goal is the new target plus a fixed sideways step, a height and zOffset. For landingStraight
// that is (3, -420, 1) + (12, 22, -27) = (15, -398, -26).
TEST_P(SwingGoalTest, GoalPointFollowsTheNewTarget) {
    const swingGoalCase& c = GetParam();
    camera.yOffset = 10.0f;  // what bouncing keeps from the state before
    const glm::vec3 newTarget{3, -420, 1};
    c.enter(camera, newTarget, c.zForSwing);
    EXPECT_FLOAT_EQ(access::zOffset(camera), c.zOffset);
    expectNear(camera.finishingTarget, newTarget + c.fromNewTarget);
}

// The wrappers give both member functions one signature, so a case can hold either of them in its
// enter field.
const auto landing = [](cameraController& c, glm::vec3 to, float z) { c.setToLanding(to, z); };
const auto bouncing = [](cameraController& c, glm::vec3 to, float z) { c.setToBouncing(to, z); };

// Half of the swing depth goes into zOffset: at -20 landing moves from -27 to -37 and bouncing
// from -34 to -44.
INSTANTIATE_TEST_SUITE_P(Cases, SwingGoalTest,
                         ::testing::Values(swingGoalCase{"landingStraight", landing, 0.0f, -27.0f, {12, 22, -27}},
                                           swingGoalCase{"landingSwung", landing, -20.0f, -37.0f, {12, 22, -37}},
                                           swingGoalCase{
                                               "bouncingAsThePlayerCallsIt", bouncing, -20.0f, -44.0f, {18, 10, -44}},
                                           swingGoalCase{"bouncingStraight", bouncing, 0.0f, -34.0f, {18, 10, -34}}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(StatesTest, BouncingFillsTheEndOfLevelOffsetAndLeavesThePitchGoal) {
    camera.yOffset = 10.0f;
    camera.xRotToFollow = 40.0f;
    camera.setToBouncing({0, -300, 0}, -20.0f);
    EXPECT_EQ(camera.state(), followState::bouncing);
    // The height part is the yOffset set above, and the depth is -34 - 10 = -44. The planted pitch
    // of 40 has to survive, since bouncing sets only the yaw goal.
    EXPECT_EQ(access::offsetEOL(camera), glm::vec3(18, 10, -44));
    EXPECT_FLOAT_EQ(camera.yRotToFollow, -30.0f);
    EXPECT_FLOAT_EQ(camera.xRotToFollow, 40.0f);
}

// The finished goal's x and z are places in the world; only its height goes with the target.
class FinishedGoalTest : public cameraFixture, public ::testing::WithParamInterface<glm::vec2> {};

TEST_P(FinishedGoalTest, DependsOnlyOnTheTargetsHeight) {
    const glm::vec2 targetXZ = GetParam();
    camera.yOffset = 10.0f;
    // The second component of the vec2 parameter is the world z.
    camera.target = {targetXZ.x, -300, targetXZ.y};
    place({67, -357, -91});
    camera.setToFinished(65.0f, 2.0f);
    EXPECT_EQ(camera.state(), followState::finished);
    expectNear(access::finishedTarget(camera), {67, -360, -95});
    // The x and z match the goal itself because they are world places, while the height is
    // relative to the target: -300 - 60 = -360.
    expectNear(access::offsetEOL(camera), {67, -60, -95});
    // The stored value is the squared distance. The camera is 3 above and 4 in front of its goal,
    // so 9 + 16 = 25, not 5.
    EXPECT_FLOAT_EQ(access::finishedDistance(camera), 25.0f);
}

INSTANTIATE_TEST_SUITE_P(TargetXZ, FinishedGoalTest,
                         ::testing::Values(glm::vec2(0, 0), glm::vec2(7, -3), glm::vec2(-40, 25)));

TEST_F(StatesTest, DancingAfterStartPlacesTheRunUpAtTheOrbitsFirstBearing) {
    place({0, 20, -40});
    camera.target = {2, -100, 1};
    camera.setToStart();
    camera.setToDancing();
    // The bearing is the amplitude set by setToStart times the cosine of theta, which begins at
    // pi/4: 0.785 * 0.707 = 0.555. At radius 15 the run-up point is then 15 * sin(0.555) = 7.91 to
    // the side and 15 * cos(0.555) = 12.75 behind, at 12 above the target.
    const float expectedAngle = quarterTurn * std::cos(quarterTurn);
    EXPECT_EQ(camera.state(), followState::dancing);
    EXPECT_NEAR(access::tempAngle(camera), expectedAngle, 1e-6f);
    EXPECT_NEAR(expectedAngle, 0.555f, 1e-3f);
    EXPECT_FLOAT_EQ(access::theta(camera), quarterTurn);
    expectNear(access::danceTarget(camera) - camera.target, {7.91f, 12.0f, -12.75f}, 0.01f);
}

// With a zero amplitude the bearing is exactly 0 whatever theta is, so the whole radius of 15 lies
// straight behind the target.
TEST_F(StatesTest, DancingBeforeAnyStartHasNoOrbitAmplitude) {
    camera.target = {2, -100, 1};
    camera.setToDancing();
    EXPECT_EQ(access::tempAngle(camera), 0.0f);
    expectNear(access::danceTarget(camera), camera.target + glm::vec3(0, 12, -15));
}

TEST_F(StatesTest, SwingingFollowsTheStoredTargetsXAndTheNewTargetsHeight) {
    camera.target = {5, -200, 0};
    // The stored and the new target differ on purpose, so a mix-up shows. The x goal is 5 + 18 =
    // 23, where the new target's x would give -12; the height goal is -250 - 7 = -257, where the
    // stored height would give -207.
    camera.setToSwinging({-30, -250, 4}, -20.0f);
    EXPECT_EQ(camera.state(), followState::swinging);
    EXPECT_FLOAT_EQ(access::xToFollow(camera), 23.0f);
    EXPECT_FLOAT_EQ(access::yToFollow(camera), -257.0f);
    EXPECT_FLOAT_EQ(access::zOffset(camera), 23.0f);
    EXPECT_FLOAT_EQ(camera.xRotToFollow, 10.0f);
    EXPECT_FLOAT_EQ(camera.yRotToFollow, -30.0f);
}

TEST_F(StatesTest, FinishingAndPerfectFinishingKeepTheFollowHeight) {
    camera.target = {4, -200, 0};
    // The height goal is planted so that the test can tell it is left alone, although the target
    // sinks from -200 to -220 between the two calls.
    access::yToFollow(camera) = -190.0f;
    camera.setToFinishing(2.5f);
    EXPECT_EQ(camera.state(), followState::finishing);
    EXPECT_FLOAT_EQ(access::xToFollow(camera), 15.0f);
    EXPECT_FLOAT_EQ(access::yToFollow(camera), -190.0f);
    EXPECT_FLOAT_EQ(camera.yOffset, -25.0f);

    camera.target = {-6, -220, 0};
    // This call must come second on the same camera: it takes no multiplier, and the check below
    // expects the 2.5 given to setToFinishing. The x goal is worked out anew in both states, 11
    // beyond the target: 4 + 11 = 15, then -6 + 11 = 5.
    camera.setToPerfectFinishing();
    EXPECT_EQ(camera.state(), followState::perfectFinishing);
    EXPECT_FLOAT_EQ(access::xToFollow(camera), 5.0f);
    EXPECT_FLOAT_EQ(access::yToFollow(camera), -190.0f);
    EXPECT_FLOAT_EQ(access::finishingMult(camera), 2.5f);
    EXPECT_FLOAT_EQ(camera.yOffset, -15.0f);
}

TEST_F(StatesTest, BonusDivingKeepsThePresentOffsetFromThePlayer) {
    place({5, -290, -30});
    camera.target = {1, -300, 0};
    camera.setToBonusDiving();
    EXPECT_EQ(camera.state(), followState::bonusDiving);
    // The offset is camera minus target: 5 - 1, -290 + 300 and -30 - 0. These whole numbers are
    // exact in float, so the vectors can be compared for equality.
    EXPECT_EQ(access::offsetEOL(camera), glm::vec3(4, 10, -30));
}

TEST_F(StatesTest, DyingKeepsThePlaceToShakeAround) {
    place({1, -50, -40});
    camera.setToDying();
    EXPECT_EQ(camera.state(), followState::dying);
    // The shake displaces the camera around this point and ends by putting it back there, so the
    // point has to be taken on entering the state.
    EXPECT_EQ(access::shakeStartPos(camera), glm::vec3(1, -50, -40));
}

}  // namespace
