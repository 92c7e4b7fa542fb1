#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <random>
#include <vector>

#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/physics/object_body_map.h"
#include "platform/physics/rigidbody.h"

namespace bd {
namespace {

// Objects with a body or two each, in a world with no physics of its own: the map is the
// only one that keeps them.
struct Objects {
    explicit Objects(std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            SceneObject& o = world.createObject("object");
            objects.push_back(&o);
            first.push_back(&o.addComponent<Rigidbody>());
            second.push_back(&o.addComponent<Rigidbody>());
        }
    }
    World world;
    std::vector<SceneObject*> objects;
    std::vector<Rigidbody*> first, second;
};

TEST(ObjectBodyMap, KeepsTheFirstBodyAndLetsOnlyItGo) {
    Objects o(2);
    ObjectBodyMap map;
    EXPECT_EQ(map.find(o.objects[0]), nullptr);
    EXPECT_EQ(map.find(nullptr), nullptr);
    map.erase(*o.first[0]);  // nothing there: no change
    EXPECT_TRUE(map.insert(*o.first[0]));
    EXPECT_FALSE(map.insert(*o.second[0]));
    EXPECT_EQ(map.find(o.objects[0]), o.first[0]);
    map.erase(*o.second[0]);  // not the one it holds
    EXPECT_EQ(map.find(o.objects[0]), o.first[0]);
    EXPECT_EQ(map.find(o.objects[1]), nullptr);
    map.erase(*o.first[0]);
    EXPECT_EQ(map.find(o.objects[0]), nullptr);
    EXPECT_EQ(map.size(), 0u);
    EXPECT_TRUE(map.insert(*o.second[0]));
    EXPECT_EQ(map.find(o.objects[0]), o.second[0]);
}

// Bodies switched on and off at random, many at once as in a blast: every object's answer is
// the one an ordered map gives, through growths and removals in the middle of probe runs.
TEST(ObjectBodyMap, AgreesWithAnOrderedMapThroughGrowthAndRemovals) {
    constexpr std::size_t objectCount = 3000;
    Objects o(objectCount);
    ObjectBodyMap map;
    std::map<const SceneObject*, Rigidbody*> expected;
    std::mt19937 random(7);
    for (int round = 0; round < 40; ++round) {
        // Rounds that fill, then rounds that mostly empty.
        const unsigned insertPercent = round % 8 < 5 ? 70 : 25;
        for (int n = 0; n < 2000; ++n) {
            const std::size_t i = random() % objectCount;
            Rigidbody& body = random() % 2 ? *o.first[i] : *o.second[i];
            if (random() % 100 < insertPercent) {
                EXPECT_EQ(map.insert(body), expected.try_emplace(o.objects[i], &body).second);
            } else {
                map.erase(body);
                const auto it = expected.find(o.objects[i]);
                if (it != expected.end() && it->second == &body) expected.erase(it);
            }
        }
        ASSERT_EQ(map.size(), expected.size()) << "round " << round;
        for (std::size_t i = 0; i < objectCount; ++i) {
            const auto it = expected.find(o.objects[i]);
            ASSERT_EQ(map.find(o.objects[i]), it == expected.end() ? nullptr : it->second)
                << "object " << i << ", round " << round;
        }
    }
}

}  // namespace
}  // namespace bd
