// The per-frame step: bands, follow height, turning, looking at the target, the dance orbit,
// the finished view and the shake.
#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "camera/cameraFixture.h"
#include "platform/render/camera.h"

namespace {

constexpr float dt = bd::test::frameTime;
constexpr float quarterTurn = 0.7853982f;

// Camera at (0, 30, -40) following a target at y 20: yOffset 10, followed height 20.
class PlayingTest : public cameraFixture {
protected:
    PlayingTest() {
        place({0, 30, -40});
        camera.target = {0, 20, 0};
        camera.setToStart();
    }
};

struct heightBandCase {
    const char* name;
    float aboveFollowed;  // target y - followed height
    bool moves;           // whether the goal height is set anew
    float extra;          // the new goal is target y + yOffset + extra
};

class HeightBandTest : public PlayingTest, public ::testing::WithParamInterface<heightBandCase> {};

TEST_P(HeightBandTest, GoalHeightFollowsSinkingAtOnceAndRisesPastEight) {
    const heightBandCase& c = GetParam();
    constexpr float untouched = 31.0f;  // not a value any rule would write
    access::yToFollow(camera) = untouched;
    camera.target.y = 20.0f + c.aboveFollowed;
    run(1);
    EXPECT_FLOAT_EQ(access::yToFollow(camera), c.moves ? camera.target.y + 10.0f + c.extra : untouched);
}

INSTANTIATE_TEST_SUITE_P(Cases, HeightBandTest,
                         ::testing::Values(heightBandCase{"riseOfFive", 5.0f, false, 0.0f},
                                           heightBandCase{"riseOfExactlyEight", 8.0f, false, 0.0f},
                                           heightBandCase{"riseOfNine", 9.0f, true, 8.0f},
                                           heightBandCase{"atTheFollowedHeight", 0.0f, false, 0.0f},
                                           heightBandCase{"justBelow", -0.1f, true, 0.0f},
                                           heightBandCase{"farBelow", -150.0f, true, 0.0f}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(PlayingTest, AGapOf120ClosesInOneFrame) {
    place({6, 30, -40});
    camera.target.y = -100.0f;  // sinks: goal height -90, 120 below the camera
    run(1);
    EXPECT_FLOAT_EQ(access::yToFollow(camera), -90.0f);
    EXPECT_EQ(position(), glm::vec3(0, -90, -40));
}

TEST_F(PlayingTest, XDecaysAtTheHeightsFactorAndZNeverChanges) {
    place({6, 30, -40});
    camera.target.y = 25.0f;            // inside the band: the goal stays
    access::yToFollow(camera) = 27.0f;  // a gap of 3 closes by 3 * dt of itself
    run(1);
    const float c = 3.0f * dt;
    expectNear(position(), {6.0f - 6.0f * c, 30.0f - 3.0f * c, -40.0f}, 1e-5f);

    for (int frame = 0; frame < 120; ++frame) {
        camera.target = {5.0f * std::sin(frame * 0.3f), 25.0f - frame, 30.0f};
        run(1);
        ASSERT_EQ(position().z, -40.0f) << "frame " << frame;
    }
}

TEST_F(PlayingTest, TurnsTowardItsPitchGoal) {
    camera.xRotToFollow = 40.0f;
    run(300);
    const glm::vec3 angles = bd::eulerFromRotation(rotation());
    EXPECT_NEAR(angles.x, 40.0f, 0.01f);
    EXPECT_NEAR(angles.y, 0.0f, 0.01f);
}

// A quaternion and its negation are one rotation: either way the turn must take the short arc.
class ShortArcTest : public cameraFixture, public ::testing::WithParamInterface<float> {};

TEST_P(ShortArcTest, TurnsAcrossTheBackNotAllTheWayRound) {
    camera.setToLanding({0, 0, 0}, 0.0f);
    camera.yRotToFollow = -170.0f;
    camera.transform().setRotation(GetParam() * bd::rotationFromEuler(35.0f, 170.0f));
    run(1);
    const float yaw = bd::eulerFromRotation(rotation()).y;
    EXPECT_GT(yaw, 170.0f);
    EXPECT_LT(yaw, 190.0f);
}

INSTANTIATE_TEST_SUITE_P(Signs, ShortArcTest, ::testing::Values(1.0f, -1.0f));

// Looking at the target: forward straight at it, no roll.
void expectLooksAt(const glm::quat& r, const glm::vec3& from, const glm::vec3& at) {
    const glm::vec3 forward = r * glm::vec3(0, 0, 1);
    const glm::vec3 right = r * glm::vec3(1, 0, 0);
    const glm::vec3 up = r * glm::vec3(0, 1, 0);
    expectNear(forward, glm::normalize(at - from), 1e-3f);
    EXPECT_NEAR(right.y, 0.0f, 1e-3f);
    EXPECT_GT(up.y, 0.0f);
}

TEST_F(cameraFixture, ChickenDancingSettlesBesideTheTargetLookingAtIt) {
    camera.target = {2, -411, 0};
    camera.setToChickenDancing();
    place({0, -380, -40});
    run(600);
    expectNear(position(), camera.target + glm::vec3(13, 5, -24), 1e-3f);
    expectLooksAt(rotation(), position(), camera.target);
}

TEST_F(cameraFixture, BonusDivingTrailsTheDiveAtItsOffset) {
    place({18, -400, -44});
    camera.target = {0, -410, 0};
    camera.setToBonusDiving();
    camera.target = {0, -470, 0};
    run(600);
    expectNear(position(), {18, -460, -44}, 1e-3f);
    expectLooksAt(rotation(), position(), camera.target);
}

TEST_F(cameraFixture, LookingStraightDownStaysFinite) {
    place({0, -400, 0});
    camera.target = {0, -410, 0};
    camera.setToBonusDiving();
    run(600);
    const glm::quat r = rotation();
    EXPECT_FALSE(std::isnan(r.w) || std::isnan(r.x) || std::isnan(r.y) || std::isnan(r.z));
    expectNear(r * glm::vec3(0, 0, 1), {0, -1, 0}, 1e-3f);
}

// Depth band: camera at z -40 in swinging with zOffset 13, so the followed depth is -27.
struct depthBandCase {
    const char* name;
    float beyond;  // target z - (camera z + zOffset)
    bool moves;
    float arrivesShort;  // once arrived, target z - (camera z + zOffset)
};

class DepthBandTest : public cameraFixture, public ::testing::WithParamInterface<depthBandCase> {};

TEST_P(DepthBandTest, CameraArrivesBetweenSevenAndEightShort) {
    const depthBandCase& c = GetParam();
    place({0, 0, -40});
    camera.target = {0, 0, 0};
    camera.setToSwinging(camera.target, 0.0f);
    constexpr float untouched = -41.5f;
    access::zToFollow(camera) = untouched;
    camera.target.z = -27.0f + c.beyond;
    run(1);
    if (!c.moves) {
        EXPECT_FLOAT_EQ(access::zToFollow(camera), untouched);
        return;
    }
    EXPECT_FLOAT_EQ(access::zToFollow(camera), camera.target.z - 13.0f - c.arrivesShort);
    run(600);
    EXPECT_NEAR(camera.target.z - (position().z + access::zOffset(camera)), c.arrivesShort, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Cases, DepthBandTest,
                         ::testing::Values(depthBandCase{"insideTheBand", 7.5f, false, 0.0f},
                                           depthBandCase{"nineBeyond", 9.0f, true, 8.0f},
                                           depthBandCase{"sixBeyond", 6.0f, true, 7.0f}),
                         [](const auto& test) { return std::string(test.param.name); });

// Dancing: the run-up needs more than 0.2 to go; at 0.2 the orbit begins.
class DanceRunUpTest : public cameraFixture, public ::testing::WithParamInterface<std::pair<float, bool>> {};

TEST_P(DanceRunUpTest, OrbitBeginsWithinTwoTenths) {
    const auto [away, orbits] = GetParam();
    place({0, 20, -40});
    camera.target = {0, -100, 0};
    camera.setToStart();
    camera.setToDancing();
    // At the origin the distance comes out exact, so the boundary itself is tested.
    access::danceTarget(camera) = {0, 0, 0};
    place({0, away, 0});
    run(1);
    EXPECT_EQ(access::cameraRotatiing(camera), orbits);
    EXPECT_FLOAT_EQ(access::theta(camera), orbits ? quarterTurn + 0.3f * dt : quarterTurn);
}

INSTANTIATE_TEST_SUITE_P(Distances, DanceRunUpTest,
                         ::testing::Values(std::pair{0.2f, true}, std::pair{0.0f, true}, std::pair{0.21f, false},
                                           std::pair{30.0f, false}));

TEST_F(cameraFixture, DanceOrbitAtAQuarterPhaseAimsStraightBehindTheTarget) {
    place({0, 20, -40});
    camera.target = {3, -100, 2};
    camera.setToStart();
    camera.setToDancing();
    access::cameraRotatiing(camera) = true;
    access::theta(camera) = 1.5707964f - 0.3f * dt;  // pi/2 after this frame's step
    const glm::vec3 goal{3, -88, -13};
    place(goal);  // standing on the goal, the approach keeps it there
    run(1);
    EXPECT_NEAR(access::tempAngle(camera), 0.0f, 1e-5f);
    expectNear(position(), goal, 1e-4f);
}

TEST_F(cameraFixture, DanceOrbitKeepsGoingHoweverFarTheCameraLags) {
    place({0, 20, -40});
    camera.target = {0, -100, 0};
    camera.setToStart();
    camera.setToDancing();
    access::cameraRotatiing(camera) = true;
    place({0, 500, -500});
    run(10);
    EXPECT_NEAR(access::theta(camera), quarterTurn + 10 * 0.3f * dt, 1e-5f);
}

TEST_F(cameraFixture, DanceOrbitSwingsNoFurtherThanAQuarterTurn) {
    place({0, 20, -40});
    camera.target = {0, -100, 0};
    camera.setToStart();
    camera.setToDancing();
    float lowest = 10.0f, highest = -10.0f;
    for (int frame = 0; frame < 1500; ++frame) {  // 25 s: more than one cycle of 20.9 s
        run(1);
        if (!access::cameraRotatiing(camera)) continue;
        lowest = std::min(lowest, access::tempAngle(camera));
        highest = std::max(highest, access::tempAngle(camera));
    }
    EXPECT_NEAR(lowest, -quarterTurn, 1e-3f);
    EXPECT_NEAR(highest, quarterTurn, 1e-3f);
}

// Finished: smooth-damped to the goal, turned to pitch 0 and yaw -45 whatever the target.
class FinishedViewTest : public cameraFixture, public ::testing::WithParamInterface<glm::vec3> {};

TEST_P(FinishedViewTest, EndsAtItsGoalFacingTheFixedView) {
    place({18, -400, -44});
    camera.target = GetParam();
    camera.yOffset = 10.0f;
    camera.setToFinished(100.0f, 0.0f);
    const glm::vec3 goal = access::finishedTarget(camera);
    float farthest = 0.0f;
    for (int frame = 0; frame < 900; ++frame) {
        run(1);
        farthest = std::max(farthest, glm::distance(position(), glm::vec3(18, -400, -44)));
    }
    expectNear(position(), goal, 1e-2f);
    EXPECT_LE(farthest, glm::distance(goal, glm::vec3(18, -400, -44)) + 1e-3f) << "critically damped: no overshoot";
    const glm::vec3 angles = bd::eulerFromRotation(rotation());
    EXPECT_NEAR(angles.x, 0.0f, 0.01f);
    EXPECT_NEAR(angles.y, 315.0f, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Targets, FinishedViewTest,
                         ::testing::Values(glm::vec3(0, -410, 0), glm::vec3(-8, -380, 30), glm::vec3(5, -450, -20)));

TEST_F(cameraFixture, DyingWithoutAShakeLeavesTheCameraExactlyWhereItWas) {
    place({1.25f, -50.5f, -40});
    camera.transform().setRotation(bd::rotationFromEuler(40.0f, 3.0f));
    const glm::quat before = rotation();
    camera.target = {0, -60, 0};
    camera.setToDying();
    for (int frame = 0; frame < 60; ++frame) {
        camera.target.y -= 1.0f;
        run(1);
    }
    EXPECT_EQ(position(), glm::vec3(1.25f, -50.5f, -40));
    EXPECT_EQ(rotation(), before);
}

// The shake steps once per wait of 0.02 s but counts frame time, so it lasts until its
// steps' frame times add past 0.3 s.
struct shakeCase {
    const char* name;
    float unscaledDt;
    float timeScale;
    int steps;
    int framesPerStep;
};

class ShakeTest : public cameraFixture, public ::testing::WithParamInterface<shakeCase> {};

TEST_P(ShakeTest, StaysWithinReachAndEndsOnItsStartingPoint) {
    const shakeCase& c = GetParam();
    world.time().timeScale = c.timeScale;
    const glm::vec3 start{2, -120, -40};
    place(start);
    camera.setToDying();
    const bd::RoutineHandle shake = camera.startRoutine(camera.Shake());
    EXPECT_EQ(position(), start) << "nothing moves before the first wait";

    // The per-frame step leaves a dying camera alone, so any move comes from the shake: park
    // the camera far off before each frame and see whether it was written.
    constexpr float parked = 999.0f;
    std::vector<int> stepFrames;
    glm::vec3 last = start;
    for (int frame = 1; frame <= 200 && camera.isRunning(shake); ++frame) {
        place({0, 0, parked});
        run(1, c.unscaledDt);
        if (position().z == parked) continue;
        stepFrames.push_back(frame);
        last = position();
        EXPECT_LE(std::abs(last.x - start.x), 0.4f + 1e-5f);
        EXPECT_LE(std::abs(last.y - start.y), 0.4f + 1e-5f);
        EXPECT_EQ(last.z, start.z);
    }
    EXPECT_FALSE(camera.isRunning(shake));
    ASSERT_EQ(static_cast<int>(stepFrames.size()), c.steps);
    for (std::size_t i = 1; i < stepFrames.size(); ++i)
        EXPECT_EQ(stepFrames[i] - stepFrames[i - 1], c.framesPerStep) << "step " << i;
    EXPECT_EQ(last, start) << "the last write puts the camera back";
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, ShakeTest,
                         ::testing::Values(shakeCase{"slowFrames", 0.04f, 1.0f, 8, 1},
                                           shakeCase{"verySlowFrames", 0.07f, 1.0f, 5, 1},
                                           shakeCase{"fastFramesWaitThreeFrames", 0.008f, 1.0f, 38, 3},
                                           shakeCase{"halfSpeed", 0.08f, 0.5f, 8, 1}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(cameraFixture, ShakeDisplacesInBothDirections) {
    place({0, 0, -40});
    camera.setToDying();
    camera.startRoutine(camera.Shake());
    bool left = false, right = false, down = false, up = false;
    for (int frame = 0; frame < 20; ++frame) {
        run(1);
        left |= position().x < -0.01f;
        right |= position().x > 0.01f;
        down |= position().y < -0.01f;
        up |= position().y > 0.01f;
    }
    EXPECT_TRUE(left && right && down && up);
}

}  // namespace
