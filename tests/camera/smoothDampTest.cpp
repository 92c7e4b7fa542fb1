#include "camera/smoothDamp.h"

#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

namespace {

// Steps from `start` at rest toward the origin for `seconds`, in frames of `dt`.
float gapAfter(float seconds, float dt, float smoothTime, glm::vec3* velocityOut = nullptr) {
    glm::vec3 p{10, 0, 0};
    glm::vec3 v{0.0f};
    const int frames = static_cast<int>(std::lround(seconds / dt));
    for (int i = 0; i < frames; ++i) p = smoothDamp(p, glm::vec3(0.0f), v, smoothTime, dt);
    if (velocityOut) *velocityOut = v;
    return p.x;
}

TEST(SmoothDamp, FromRestApproachesWithoutOvershoot) {
    glm::vec3 p{10, -4, 3};
    glm::vec3 v{0.0f};
    float previous = glm::length(p);
    for (int i = 0; i < 600; ++i) {
        p = smoothDamp(p, glm::vec3(0.0f), v, 1.0f, 1.0f / 60.0f);
        const float gap = glm::length(p);
        ASSERT_LE(gap, previous) << "frame " << i;
        ASSERT_GE(glm::dot(p, glm::vec3(10, -4, 3)), 0.0f) << "crossed the goal at frame " << i;
        previous = gap;
    }
    EXPECT_LT(previous, 1e-3f);
}

TEST(SmoothDamp, ACriticallyDampedSpringLeavesThreeOverESquaredAfterOneSmoothTime) {
    // With smooth time T the spring's rate is 2/T: after T from rest, (1 + 2) e^-2 of the gap.
    EXPECT_NEAR(gapAfter(1.0f, 1.0f / 60.0f, 1.0f), 10.0f * 3.0f * std::exp(-2.0f), 1e-3f);
    EXPECT_NEAR(gapAfter(2.0f, 1.0f / 60.0f, 2.0f), 10.0f * 3.0f * std::exp(-2.0f), 1e-3f);
}

TEST(SmoothDamp, TheSameTimeCutIntoMoreFramesEndsInTheSamePlace) {
    glm::vec3 vCoarse, vFine;
    const float coarse = gapAfter(0.5f, 0.05f, 0.8f, &vCoarse);
    const float fine = gapAfter(0.5f, 0.005f, 0.8f, &vFine);
    EXPECT_NEAR(coarse, fine, 1e-3f);
    EXPECT_NEAR(vCoarse.x, vFine.x, 1e-3f);
}

TEST(SmoothDamp, CarriedVelocityKeepsTheMotionGoing) {
    // Moving toward the goal already: a step ends closer than one from rest, and the
    // velocity handed back is still toward the goal.
    glm::vec3 moving{-5, 0, 0};
    glm::vec3 resting{0.0f};
    const glm::vec3 withVelocity = smoothDamp({10, 0, 0}, glm::vec3(0.0f), moving, 1.0f, 0.1f);
    const glm::vec3 fromRest = smoothDamp({10, 0, 0}, glm::vec3(0.0f), resting, 1.0f, 0.1f);
    EXPECT_LT(withVelocity.x, fromRest.x);
    EXPECT_LT(moving.x, 0.0f);
    EXPECT_LT(resting.x, 0.0f);
}

TEST(SmoothDamp, APausedFrameMovesNothing) {
    glm::vec3 v{1, 2, 3};
    EXPECT_EQ(smoothDamp({4, 5, 6}, glm::vec3(0.0f), v, 0.0f, 0.0f), glm::vec3(4, 5, 6));
    EXPECT_EQ(v, glm::vec3(1, 2, 3));
}

}  // namespace
