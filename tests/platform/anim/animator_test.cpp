/*
 * Checks that a trigger can be set and reset by id or by name, that consuming it succeeds once,
 * and that a float never set reads as 0.
 */
#include <gtest/gtest.h>

#include "platform/anim/animator.h"
#include "platform/core/world.h"

TEST(Animator, IdsAreStableAndTriggersAreSetResetAndTaken) {
    EXPECT_EQ(bd::Animator::stringToHash("jump"), bd::Animator::stringToHash("jump"));
    EXPECT_NE(bd::Animator::stringToHash("jump"), bd::Animator::stringToHash("landed"));

    bd::World world;
    bd::Animator& animator = world.createObject("ball").addComponent<bd::Animator>();
    const int jump = bd::Animator::stringToHash("jump");
    animator.setTrigger(jump);
    EXPECT_TRUE(animator.triggerSet(jump));
    animator.resetTrigger("jump");
    EXPECT_FALSE(animator.triggerSet(jump));
    animator.setTrigger("jump");
    EXPECT_TRUE(animator.consumeTrigger(jump));
    EXPECT_FALSE(animator.consumeTrigger(jump));
    // Both setTrigger calls count, by id and by name, although the first was reset and the second
    // consumed: the list records what was fired, not what is still set.
    EXPECT_EQ(animator.firedTriggers().size(), 2u);
    EXPECT_EQ(animator.lastTrigger(), jump);
    animator.setFloat(7, 2.5f);
    EXPECT_FLOAT_EQ(animator.getFloat(7), 2.5f);
    EXPECT_FLOAT_EQ(animator.getFloat(8), 0.0f);
}
