#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "platform/physics/pair_set.h"

namespace bd {
namespace {

std::uint64_t key(std::uint32_t a, std::uint32_t b) { return (std::uint64_t(a) << 32) | b; }

// Keys the way the physics world makes them: many sharing one half, through several growths.
TEST(PairSet, AgreesWithAnOrderedSetThroughGrowthClearAndSwap) {
    PairSet set;
    std::set<std::uint64_t> expected;
    for (std::uint32_t a = 1; a <= 40; ++a)
        for (std::uint32_t b = a + 1; b <= a + 60; b += 3) {
            EXPECT_EQ(set.insert(key(a, b)), expected.insert(key(a, b)).second);
            EXPECT_FALSE(set.insert(key(a, b)));
        }
    EXPECT_EQ(set.size(), expected.size());
    for (std::uint32_t a = 0; a <= 41; ++a)
        for (std::uint32_t b = 0; b <= 101; ++b) ASSERT_EQ(set.contains(key(a, b)), expected.count(key(a, b)) == 1);

    PairSet other;
    other.insert(key(7, 8));
    set.swap(other);
    EXPECT_TRUE(set.contains(key(7, 8)));
    EXPECT_FALSE(set.contains(key(1, 2)));
    EXPECT_TRUE(other.contains(key(1, 2)));

    // Cleared full, then with only a few keys left in the grown table (wiped one by one).
    for (int round = 0; round < 2; ++round) {
        other.clear();
        EXPECT_EQ(other.size(), 0u);
        for (std::uint32_t a = 0; a <= 41; ++a)
            for (std::uint32_t b = 0; b <= 101; ++b) ASSERT_FALSE(other.contains(key(a, b)));
        EXPECT_TRUE(other.insert(key(1, 2)));
        EXPECT_TRUE(other.insert(key(3, 9)));
        EXPECT_TRUE(other.contains(key(1, 2)));
        EXPECT_FALSE(other.insert(key(3, 9)));
    }
}

}  // namespace
}  // namespace bd
