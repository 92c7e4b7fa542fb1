/*
 * Checks a fence part that plays its stacking animation on activation and can later be pulled to a
 * target position by a routine run by the world. The fixture builds one part with its animator and
 * ring, and the tests then call moveToPos() or expandToPos() and run frames. Both cover a share of
 * the remaining gap in each step and end once the part is close, so the results are checked by
 * distance and by the number of routines still running.
 */
#include "hazards/fencePartStackScript.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/anim/animator.h"
#include "platform/core/run_frame.h"
#include "platform/core/world.h"

namespace {

using bd::SceneObject;

class fencePartStackScriptTest : public ::testing::Test {
protected:
    fencePartStackScriptTest() {
        // The script's references are set before endBuild(), and the first test expects the
        // stacking to have been triggered by the time the constructor is done.
        world.beginBuild();
        part = &world.createObject("fencePart");
        animator = &part->addComponent<bd::Animator>();
        ring = &world.createObject("expansionRing", part);
        fence = &part->addComponent<fencePartStackScript>();
        fence->fencePartAnimator = animator;
        fence->expansionRing = ring;
        world.endBuild();
    }

    glm::vec3 position() const { return part->transform().position(); }

    bd::World world;
    SceneObject* part = nullptr;
    SceneObject* ring = nullptr;
    bd::Animator* animator = nullptr;
    fencePartStackScript* fence = nullptr;
};

TEST_F(fencePartStackScriptTest, ActivationPlaysTheStackingWithItsRingAndDeactivationHidesIt) {
    EXPECT_TRUE(animator->enabled());
    EXPECT_TRUE(ring->activeSelf());
    EXPECT_EQ(animator->lastTrigger(), bd::Animator::stringToHash("stackAnim"));

    // Set by hand only to show that deactivation resets it.
    fence->isForFence = true;
    part->setActive(false);
    EXPECT_FALSE(fence->isForFence);
    EXPECT_FALSE(ring->activeSelf());

    // Switched off while the part is inactive, so that the next activation has to turn the
    // animator on again itself.
    fence->disableStackAnimator();
    part->setActive(true);
    EXPECT_TRUE(animator->enabled()) << "switched back on";
    // One trigger from the build and one from the second activation.
    EXPECT_EQ(animator->firedTriggers().size(), 2u) << "and the stacking replays";
}

TEST_F(fencePartStackScriptTest, MoveToPosEnlargesMovesAndTurnsTheLyingPartIntoPlace) {
    const glm::vec3 target{4.0f, -2.0f, 1.0f};
    const glm::quat turn = glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    fence->moveToPos(target, turn);
    EXPECT_FALSE(animator->enabled());
    EXPECT_EQ(part->transform().localScale(), glm::vec3(1.5f, 1.5f, 1.2f)) << "before the first wait";
    EXPECT_EQ(position(), glm::vec3(0.0f)) << "nothing moves before the first wait";

    bd::test::runFrames(world, 120);
    EXPECT_LT(glm::distance(position(), target), 0.1f);
    EXPECT_EQ(world.routines().runningCount(), 0u) << "the routine ends once close";
    // The product applies the right-hand turn first: the part is laid down by -90 degrees about x,
    // then turned by the requested 90 degrees about y.
    const glm::quat lying = turn * glm::angleAxis(glm::radians(-90.0f), glm::vec3(1.0f, 0.0f, 0.0f));
    // A quaternion and its negative describe the same rotation, hence the absolute value. A dot
    // product of 0.999 allows about 5 degrees of difference.
    EXPECT_GT(std::abs(glm::dot(part->transform().rotation(), lying)), 0.999f);
}

TEST_F(fencePartStackScriptTest, ExpandToPosOnlyMoves) {
    fence->expandToPos({0.0f, 3.0f, 0.0f});
    bd::test::runFrames(world, 120);
    EXPECT_LT(glm::distance(position(), glm::vec3(0.0f, 3.0f, 0.0f)), 0.1f);
    EXPECT_EQ(part->transform().localScale(), glm::vec3(1.0f));
    EXPECT_EQ(part->transform().rotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

// The two calls are not symmetric. moveToPos() ends the expansion before it starts, leaving one
// routine; expandToPos() starts beside the running one, leaving two.
TEST_F(fencePartStackScriptTest, MoveToPosStopsARunningExpansionButAnExpansionLeavesTheStackingRunning) {
    fence->expandToPos({0.0f, 10.0f, 0.0f});
    fence->moveToPos({0.0f, 20.0f, 0.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(world.routines().runningCount(), 1u);

    fence->expandToPos({0.0f, 20.0f, 0.0f});
    EXPECT_EQ(world.routines().runningCount(), 2u) << "both pull toward the same target";
}

// The distance is tested after the step, not before. One step covers 0.05 x 10/60, about 0.0083,
// and the remaining gap already ends the routine, so the other frames add nothing.
TEST_F(fencePartStackScriptTest, ATargetCloserThanTheStopDistanceStillTakesOneStep) {
    fence->expandToPos({0.05f, 0.0f, 0.0f});
    bd::test::runFrames(world, 10);
    // One step of frame time x 10 of the gap, then the end test.
    EXPECT_NEAR(position().x, 0.05f * (10.0f / 60.0f), 1e-6f);
    EXPECT_EQ(world.routines().runningCount(), 0u);
}

TEST_F(fencePartStackScriptTest, ALongFrameReachesTheTargetInOneStep) {
    fence->expandToPos({7.0f, -3.0f, 2.0f});
    // The first frame's clock still reads 0; the wait is over in the second.
    bd::test::runFrames(world, 2, 0.1f);
    // At 0.1 s a frame the share is 0.1 x 10 = 1, the whole gap, so the part lands exactly on the
    // target.
    EXPECT_EQ(position(), glm::vec3(7.0f, -3.0f, 2.0f));
    EXPECT_EQ(world.routines().runningCount(), 0u);
}

}  // namespace
