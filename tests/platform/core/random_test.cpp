/*
 * Checks the random generator for repeatable sequences, for range limits and for even spread of
 * rotations. The generators have fixed seeds, so a run draws the same numbers each time and the
 * statistical checks cannot fail by chance on one run and pass on the next. Range tests draw many
 * values and look at the extremes; the rotation test compares averages with the values a uniform
 * distribution has.
 */
#include "platform/core/random.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <map>
#include <string>
#include <vector>

namespace bd {
namespace {

TEST(CoreRandom, SameSeedSameSequence) {
    Random a(42), b(42), c(43);
    std::vector<std::uint64_t> fromA, fromB, fromC;
    for (int i = 0; i < 64; ++i) {
        fromA.push_back(a.next());
        fromB.push_back(b.next());
        fromC.push_back(c.next());
    }
    EXPECT_EQ(fromA, fromB);
    EXPECT_NE(fromA, fromC);
    // Reseeding restarts the sequence from its first value, however many were drawn before.
    a.reseed(42);
    EXPECT_EQ(a.next(), fromA[0]);
}

struct IntRange {
    const char* name;
    int min, max;
};

class CoreRandomInt : public ::testing::TestWithParam<IntRange> {};

TEST_P(CoreRandomInt, StaysInTheHalfOpenRangeAndReachesEveryValue) {
    const IntRange& r = GetParam();
    Random random(7);
    std::map<int, int> seen;
    for (int i = 0; i < 5000; ++i) ++seen[random.rangeInt(r.min, r.max)];
    // The map is sorted by key, so its first and last keys are the extremes drawn. With the size
    // check this proves there are no gaps: -5 to -2 must give exactly -5, -4 and -3.
    EXPECT_EQ(seen.begin()->first, r.min);
    EXPECT_EQ(seen.rbegin()->first, r.max - 1);
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(r.max - r.min));
}

INSTANTIATE_TEST_SUITE_P(Core, CoreRandomInt,
                         ::testing::Values(IntRange{"digits", 0, 10}, IntRange{"single", 7, 8},
                                           IntRange{"negative", -5, -2}, IntRange{"acrossZero", -3, 3}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(CoreRandom, EmptyIntRangeGivesMin) {
    Random random(7);
    EXPECT_EQ(random.rangeInt(5, 5), 5);
    EXPECT_EQ(random.rangeInt(5, 3), 5);
    EXPECT_EQ(random.rangeInt(-2, -2), -2);
}

TEST(CoreRandom, ExtremeIntRangeStaysInside) {
    Random random(3);
    bool sawNegative = false, sawPositive = false;
    for (int i = 0; i < 200; ++i) {
        // This span is 2^32 - 1 and does not fit an int, so computing max - min in int would
        // overflow.
        const int v = random.rangeInt(INT32_MIN, INT32_MAX);
        EXPECT_LT(v, INT32_MAX);
        sawNegative |= v < 0;
        sawPositive |= v > 0;
    }
    EXPECT_TRUE(sawNegative && sawPositive);
}

TEST(CoreRandom, FloatStaysInTheClosedRange) {
    Random random(11);
    const std::pair<float, float> ranges[] = {{0.0f, 1.0f}, {-2.5f, 3.0f}, {-7.0f, -6.5f}, {4.0f, 4.0f}};
    for (auto [lo, hi] : ranges) {
        // Each starts at the opposite end, so the first draw replaces it or equals it. For the
        // range 4 to 4 both stay at 4.
        float smallest = hi, largest = lo;
        for (int i = 0; i < 5000; ++i) {
            const float v = random.rangeFloat(lo, hi);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
            smallest = std::min(smallest, v);
            largest = std::max(largest, v);
        }
        // Spread over the range, not stuck at one end.
        EXPECT_LE(smallest, lo + (hi - lo) * 0.01f);
        EXPECT_GE(largest, hi - (hi - lo) * 0.01f);
    }
}

TEST(CoreRandom, RotationsAreUnitAndSpreadEvenly) {
    Random random(5);
    constexpr int draws = 20000;
    int bins[4] = {};
    glm::dvec3 meanDirection(0.0);
    glm::dvec4 meanSquares(0.0);
    for (int i = 0; i < draws; ++i) {
        const glm::quat q = random.rotationUniform();
        ASSERT_NEAR(glm::length(q), 1.0f, 1e-5f);
        // A uniform rotation sends a fixed axis to a uniform point on the sphere, whose
        // height is uniform in [-1, 1].
        const glm::vec3 d = q * glm::vec3(0, 0, 1);
        meanDirection += glm::dvec3(d);
        // Maps a height in [-1, 1] to four equal bins: -0.3 gives 1.4 and so bin 1. A height of
        // exactly 1 gives 4, which min brings back to bin 3.
        ++bins[std::min(3, static_cast<int>((d.z + 1.0f) * 2.0f))];
        // The squares of a unit quaternion sum to 1, so with an even spread each of the four
        // averages 1/4.
        meanSquares += glm::dvec4(q.w * q.w, q.x * q.x, q.y * q.y, q.z * q.z);
    }
    meanDirection /= draws;
    meanSquares /= draws;
    for (int b : bins) EXPECT_NEAR(b / double(draws), 0.25, 0.02);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(meanDirection[k], 0.0, 0.03);
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(meanSquares[k], 0.25, 0.01);
}

}  // namespace
}  // namespace bd
