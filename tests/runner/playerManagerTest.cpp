#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/physics/box_collider_2d.h"
#include "runnerWorld.h"
#include "scenes/runnerTuning.h"

namespace {

namespace tuning = scenes::runner;
using Lines = std::vector<std::string>;
using Triggers = std::vector<std::string>;
constexpr float step = 1.0f / 60.0f;
constexpr float gravity = 9.81f * tuning::gravityScale;

using playerManagerTest = runnerWorld;

TEST_F(playerManagerTest, SpeedsUpByTheForceEachStepToTheCruisingSpeedAndNoFurther) {
    // Landing on the ground pushes only upward: along x the controller alone acts.
    float previous = velocity().x;
    int steps = 1;
    while (previous < tuning::steadyVel && steps < 600) {
        EXPECT_FALSE(runner().disableAccel);
        EXPECT_NEAR(previous, steps * tuning::force * step, 1e-3f);
        frame();
        previous = velocity().x;
        ++steps;
    }
    // The last step may overshoot by less than one step's gain, then the speed holds.
    EXPECT_LT(previous, tuning::steadyVel + tuning::force * step);
    frames(120);
    EXPECT_TRUE(runner().disableAccel);
    EXPECT_FLOAT_EQ(velocity().x, previous);
}

TEST_F(playerManagerTest, NothingBrakesARunnerThatIsFasterThanTheCruisingSpeed) {
    settle();
    body().setVelocity({tuning::steadyVel + 5.0f, 0.0f});
    frames(60);
    EXPECT_FLOAT_EQ(velocity().x, tuning::steadyVel + 5.0f);
    EXPECT_TRUE(runner().disableAccel);
}

TEST_F(playerManagerTest, VelYFollowsTheVerticalSpeedEveryFrame) {
    frame();  // falling into the scene
    for (int i = 0; i < 20; ++i) {
        frame();
        EXPECT_FLOAT_EQ(animator().getFloat(bd::Animator::stringToHash("velY")), velocity().y) << i;
    }
    settle();
    press();
    frame();
    EXPECT_FLOAT_EQ(animator().getFloat(bd::Animator::stringToHash("velY")), velocity().y);
    EXPECT_GT(velocity().y, 0.0f);
}

struct FirstJumpCase {
    const char* name;
    float verticalSpeedBefore;
    bool keepsItsOwnSpeed;
};

class FirstJump : public runnerWorld, public ::testing::WithParamInterface<FirstJumpCase> {};

TEST_P(FirstJump, RisesAtTheJumpSpeedOrFasterIfAlreadyRisingFaster) {
    settle();
    body().setVelocity({velocity().x, GetParam().verticalSpeedBefore});
    press();
    // The press frame's physics step comes before the jump reads the speed.
    const float own = GetParam().verticalSpeedBefore - gravity * step;
    EXPECT_NEAR(velocity().y, GetParam().keepsItsOwnSpeed ? own : tuning::jumpVelocity, 1e-4f);
    EXPECT_EQ(fired(), Triggers{"jump0"});
    EXPECT_EQ(playerManager::playerState, State::jumping);
    EXPECT_EQ(runner().numberOfJumps, 1);
    EXPECT_EQ(logged, Lines{});
}

INSTANTIATE_TEST_SUITE_P(playerManager, FirstJump,
                         ::testing::Values(FirstJumpCase{"standing", 0.0f, false},
                                           FirstJumpCase{"sinking", -3.0f, false},
                                           FirstJumpCase{"risingSlower", tuning::jumpVelocity - 1.0f, false},
                                           FirstJumpCase{"risingFaster", tuning::jumpVelocity + 5.0f, true}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(playerManagerTest, TheSecondPressInTheAirSetsExactlyTheJumpSpeed) {
    settle();
    press();
    frames(3);
    // Rising faster than a jump would make it: the double jump still sets the jump speed.
    body().setVelocity({velocity().x, tuning::jumpVelocity + 5.0f});
    press();
    EXPECT_FLOAT_EQ(velocity().y, tuning::jumpVelocity);
    EXPECT_EQ(fired(), (Triggers{"jump0", "doubleJump"}));
    EXPECT_EQ(runner().numberOfJumps, 2);
    EXPECT_EQ(playerManager::playerState, State::jumping);
    EXPECT_EQ(logged, Lines{"ATTEMP TO DOUBLE JUMP"});
}

TEST_F(playerManagerTest, TheThirdPressInTheAirOnlyLogsARefusal) {
    settle();
    press();
    press();
    frames(2);
    const glm::vec2 before = velocity();
    press();
    EXPECT_EQ(logged, Lines{"JUMP NOT ALLOWED"});
    EXPECT_EQ(fired(), (Triggers{"jump0", "doubleJump"}));
    EXPECT_EQ(runner().numberOfJumps, 2);
    // Only gravity acted on the speed, for the press frame's one step.
    EXPECT_NEAR(velocity().y, before.y - gravity * step, 1e-4f);
}

TEST_F(playerManagerTest, LandingMakesTheRunnerReadyToJumpAgain) {
    settle();
    press();
    press();
    ASSERT_TRUE(runUntil([&] { return playerManager::playerState == State::running; }));
    EXPECT_EQ(logged, (Lines{"ATTEMP TO DOUBLE JUMP", "Caught On Jumping"}));
    EXPECT_EQ(fired(), (Triggers{"jump0", "doubleJump", "landed"}));
    EXPECT_EQ(runner().numberOfJumps, 0);
    EXPECT_NEAR(position().y, tuning::groundTop + tuning::radius, 0.05f);

    press();
    EXPECT_EQ(fired(), (Triggers{"jump0", "doubleJump", "landed", "jump0"}));
    EXPECT_FLOAT_EQ(velocity().y, tuning::jumpVelocity);
}

TEST_F(playerManagerTest, ContactsWhileRunningChangeNothing) {
    // The ground is laid in slabs: each seam is a fresh contact, and the drop-in is one too.
    settle();
    const float seam = tuning::groundStartX + tuning::groundSlabLength;
    ASSERT_LT(position().x, seam);
    logged.clear();
    ASSERT_TRUE(runUntil([&] { return position().x > seam + 2.0f; }));
    EXPECT_EQ(logged, Lines{});
    EXPECT_EQ(fired(), Triggers{});
    EXPECT_EQ(playerManager::playerState, State::running);
}

TEST_F(playerManagerTest, BrushingAWallSidewaysInMidAirLetsTheRunnerJumpAgain) {
    settle();
    // A block hanging over the run, its bottom above the runner's head: the runner passes
    // under it on foot, but after a jump it meets the block's side while still high up.
    const float headroom = tuning::groundTop + 2.0f * tuning::radius + 0.6f;
    const float ahead = position().x + tuning::radius + velocity().x * (step + 0.3f);
    world().beginBuild();
    bd::SceneObject& block = world().createObject("block");
    block.transform().setPosition({ahead + 1.0f, headroom + 5.0f, 0.0f});
    block.addComponent<bd::BoxCollider2D>(glm::vec2(2.0f, 10.0f));
    world().endBuild();

    press();
    press();  // both jumps spent: only a contact makes another possible
    ASSERT_TRUE(runUntil([&] { return playerManager::playerState == State::running; }, 60));
    EXPECT_GT(position().y - tuning::radius, headroom) << "still in the air, beside the block";
    EXPECT_EQ(runner().numberOfJumps, 0);
    EXPECT_EQ(logged, (Lines{"ATTEMP TO DOUBLE JUMP", "Caught On Jumping"}));

    press();
    EXPECT_EQ(fired(), (Triggers{"jump0", "doubleJump", "landed", "jump0"}));
    EXPECT_EQ(playerManager::playerState, State::jumping);
}

TEST_F(playerManagerTest, AReloadInMidJumpRefusesPressesUntilTheFirstContact) {
    settle();
    press();
    ASSERT_EQ(playerManager::playerState, State::jumping);
    load();
    EXPECT_EQ(playerManager::playerState, State::jumping) << "the shared state outlives the scene";
    EXPECT_EQ(runner().numberOfJumps, 0);

    press();  // the new runner is still dropping in
    EXPECT_EQ(logged, Lines{"JUMP NOT ALLOWED"});
    EXPECT_EQ(fired(), Triggers{});

    ASSERT_TRUE(runUntil([&] { return playerManager::playerState == State::running; }));
    EXPECT_EQ(fired(), Triggers{"landed"});
    press();
    EXPECT_EQ(fired(), (Triggers{"landed", "jump0"}));
}

TEST_F(playerManagerTest, TheFirstFingerDownJumpsAndASecondFingerDoesNot) {
    settle();
    bd::Input& input = engine->input();
    input.pressTouch(3, {100.0f, 100.0f});
    frame();
    EXPECT_EQ(fired(), Triggers{"jump0"});
    frames(3);
    input.pressTouch(4, {900.0f, 100.0f});  // the first finger still down
    frame();
    EXPECT_EQ(fired(), Triggers{"jump0"});
    EXPECT_EQ(runner().numberOfJumps, 1);
}

}  // namespace
