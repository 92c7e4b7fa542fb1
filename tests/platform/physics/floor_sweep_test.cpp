/*
 * Grows a trigger sphere step by step through a grid of 1600 boxes and checks that each box within
 * the final radius hears one entry and the others none. The boxes count their own entries, while
 * the expected result is worked out from the recorded centres, so counts and centres must share
 * one index.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <set>
#include <vector>

#include "physics_scene.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/sphere_collider.h"

namespace bd {
namespace {

// Counts the entries of the growing sphere into each box.
class EntryCounter : public Component {
public:
    explicit EntryCounter(std::vector<int>& counts, int index) : counts_(counts), index_(index) {}
    void onTriggerEnter(Collider& /*other*/) override { ++counts_[index_]; }

private:
    std::vector<int>& counts_;
    int index_;
};

// The end-of-level floor: 40 x 40 unit boxes, 2 apart, under one parent, and a trigger sphere
// on a kinematic body that grows in it.
TEST(FloorSweep, AGrowingSphereEntersEveryBoxWithinReachOnceAndNoOther) {
    test::PhysicsScene scene;
    SceneObject& floor = scene.object("floor", {0.0f, -100.0f, 0.0f});
    std::vector<int> entries(1600, 0);
    std::vector<glm::vec3> centres;
    for (int i = 0; i < 40; ++i)
        for (int j = 0; j < 40; ++j) {
            SceneObject& box = scene.object("box", glm::vec3(0.0f), &floor);
            box.transform().setLocalPosition({2.0f * i - 40.0f, 0.0f, 2.0f * j - 40.0f});
            box.addComponent<BoxCollider>();
            box.addComponent<EntryCounter>(entries, i * 40 + j);
            centres.push_back(box.transform().position());
        }
    const glm::vec3 centre{5.0f, -100.0f, -3.0f};
    SceneObject& blast = scene.mover("blast", centre);
    auto& sphere = blast.addComponent<SphereCollider>(0.2f);
    sphere.setTrigger(true);

    const float finalRadius = 17.3f;
    // The last radius set in this loop is about 17.0 (0.2 + 24 x 0.7). The steps run after the
    // final radius would show up a repeated entry.
    for (float r = 0.2f; r < finalRadius; r += 0.7f) {
        sphere.setRadius(r);
        scene.step();
    }
    sphere.setRadius(finalRadius);
    scene.step(3);

    int reached = 0;
    for (int k = 0; k < 1600; ++k) {
        // The box's nearest point to the sphere's centre decides: a box at x 22, z -4 is about
        // 16.5 away and within reach, one at x 24 is 18.5 away and not.
        const glm::vec3 nearest = glm::clamp(centre, centres[k] - 0.5f, centres[k] + 0.5f);
        const bool within = glm::length(nearest - centre) <= finalRadius;
        reached += within;
        ASSERT_EQ(entries[k], within ? 1 : 0) << "box " << k;
    }
    EXPECT_GT(reached, 200);
    EXPECT_LT(reached, 1600);
}

}  // namespace
}  // namespace bd
