#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <random>
#include <vector>

#include "platform/physics/object_body_map.h"

namespace bd {
namespace {

// Addresses to stand for objects and bodies; nothing behind them is ever read.
struct Addresses {
    explicit Addresses(std::size_t count) : blocks(count) {}
    const SceneObject* object(std::size_t i) const { return reinterpret_cast<const SceneObject*>(&blocks[i]); }
    Rigidbody* body(std::size_t i) { return reinterpret_cast<Rigidbody*>(&blocks[i]); }
    std::vector<std::max_align_t> blocks;
};

TEST(ObjectBodyMap, KeepsTheFirstBodyAndLetsOnlyItGo) {
    Addresses objects(2), bodies(2);
    ObjectBodyMap map;
    EXPECT_EQ(map.find(objects.object(0)), nullptr);
    EXPECT_EQ(map.find(nullptr), nullptr);
    map.erase(objects.object(0), bodies.body(0));  // nothing there: no change
    EXPECT_TRUE(map.insert(objects.object(0), bodies.body(0)));
    EXPECT_FALSE(map.insert(objects.object(0), bodies.body(1)));
    EXPECT_FALSE(map.insert(nullptr, bodies.body(1)));
    EXPECT_EQ(map.find(objects.object(0)), bodies.body(0));
    map.erase(objects.object(0), bodies.body(1));  // not the one it holds
    EXPECT_EQ(map.find(objects.object(0)), bodies.body(0));
    EXPECT_EQ(map.find(objects.object(1)), nullptr);
    map.erase(objects.object(0), bodies.body(0));
    EXPECT_EQ(map.find(objects.object(0)), nullptr);
    EXPECT_EQ(map.size(), 0u);
    EXPECT_TRUE(map.insert(objects.object(0), bodies.body(1)));
    EXPECT_EQ(map.find(objects.object(0)), bodies.body(1));
}

// Bodies switched on and off at random, many at once as in a blast: every object's answer is
// the one an ordered map gives, through growths and removals in the middle of probe runs.
TEST(ObjectBodyMap, AgreesWithAnOrderedMapThroughGrowthAndRemovals) {
    constexpr std::size_t objectCount = 3000;
    Addresses objects(objectCount), bodies(objectCount);
    ObjectBodyMap map;
    std::map<const SceneObject*, Rigidbody*> expected;
    std::mt19937 random(7);
    for (int round = 0; round < 40; ++round) {
        // Rounds that fill, then rounds that mostly empty.
        const unsigned insertPercent = round % 8 < 5 ? 70 : 25;
        for (int n = 0; n < 2000; ++n) {
            const std::size_t i = random() % objectCount;
            const std::size_t b = random() % 2 ? i : (i + 1) % objectCount;
            if (random() % 100 < insertPercent) {
                EXPECT_EQ(map.insert(objects.object(i), bodies.body(b)),
                          expected.try_emplace(objects.object(i), bodies.body(b)).second);
            } else {
                map.erase(objects.object(i), bodies.body(b));
                const auto it = expected.find(objects.object(i));
                if (it != expected.end() && it->second == bodies.body(b)) expected.erase(it);
            }
        }
        ASSERT_EQ(map.size(), expected.size()) << "round " << round;
        for (std::size_t i = 0; i < objectCount; ++i) {
            const auto it = expected.find(objects.object(i));
            ASSERT_EQ(map.find(objects.object(i)), it == expected.end() ? nullptr : it->second)
                << "object " << i << ", round " << round;
        }
    }
}

}  // namespace
}  // namespace bd
