/*
 * Checks what a physics world answers when asked which colliders a sphere overlaps or a ray hits
 * first, and how colliders turn their object's transform into world shapes. The fixture is both
 * the test and the scene, so each test starts with its own row of boxes and asks the world
 * directly. Most answers are read without a step, because queries must follow transforms, sizes
 * and switches as they stand at the call.
 */
#include <gtest/gtest.h>

#include <vector>

#include "physics_scene.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/sphere_collider.h"

namespace bd {
namespace {

// Three unit boxes in a row along x at 0, 3 and 6 (layers 1, 2, 3), the middle one a trigger.
class Queries : public ::testing::Test, public test::PhysicsScene {
public:
    Queries() {
        for (int i = 0; i < 3; ++i) {
            SceneObject& o = object("box" + std::to_string(i), {3.0f * i, 0.0f, 0.0f});
            o.setLayer(i + 1);
            boxes.push_back(&o.addComponent<BoxCollider>());
        }
        // Set apart from the solid boxes so that leaving out triggers changes the answer to a
        // query.
        boxes[1]->setTrigger(true);
    }

    std::vector<Collider*> boxes;
};

TEST_F(Queries, OverlapSphereFindsWhatItTouchesByLayerAndTriggerChoice) {
    using Found = std::vector<Collider*>;
    // The sphere spans x 0.5 to 2.5, exactly the facing sides of the first two boxes, so bare
    // touching counts. With radius 0.9 it spans 0.6 to 2.4 and finds neither.
    EXPECT_EQ(physics.overlapSphere({1.5f, 0.0f, 0.0f}, 1.0f), (Found{boxes[0], boxes[1]}));
    EXPECT_EQ(physics.overlapSphere({1.5f, 0.0f, 0.0f}, 0.9f), Found{});
    EXPECT_EQ(physics.overlapSphere({3.0f, 0.0f, 0.0f}, 10.0f, 1u << 3), Found{boxes[2]});
    EXPECT_EQ(physics.overlapSphere({3.0f, 0.0f, 0.0f}, 10.0f, PhysicsWorld::allLayers, false),
              (Found{boxes[0], boxes[2]}));
}

TEST_F(Queries, QueriesSeeTransformsAndSizesAsTheyAreNowNotAtTheLastStep) {
    step();
    boxes[2]->sceneObject().transform().setPosition({0.0f, 10.0f, 0.0f});
    static_cast<BoxCollider*>(boxes[0])->setSize(glm::vec3(0.2f));
    EXPECT_EQ(physics.overlapSphere({0.0f, 10.0f, 0.0f}, 0.5f), std::vector<Collider*>{boxes[2]});
    // The sphere reaches down to y 0.25: inside the old half height of 0.5, clear of the new 0.1.
    EXPECT_EQ(physics.overlapSphere({0.0f, 0.45f, 0.0f}, 0.2f), std::vector<Collider*>{});
    boxes[0]->setEnabled(false);
    EXPECT_EQ(physics.overlapSphere({0.0f, 0.0f, 0.0f}, 1.0f), std::vector<Collider*>{});
}

TEST_F(Queries, RaycastGivesTheNearestHitAmongWhatItMayHit) {
    const glm::vec3 from{-5.0f, 0.0f, 0.0f}, along{1.0f, 0.0f, 0.0f};
    auto hit = physics.raycast(from, along);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, boxes[0]);
    EXPECT_NEAR(hit->distance, 4.5f, 1e-5f);
    EXPECT_NEAR(hit->normal.x, -1.0f, 1e-5f);

    // The mask clears layer 1, so the ray passes the first box and stops at the trigger; passing
    // false as well skips the trigger and leaves the near face at 5.5.
    hit = physics.raycast(from, along, 100.0f, ~(1u << 1));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, boxes[1]);
    hit = physics.raycast(from, along, 100.0f, ~(1u << 1), false);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, boxes[2]);
    EXPECT_NEAR(hit->point.x, 5.5f, 1e-5f);

    EXPECT_FALSE(physics.raycast(from, along, 4.0f));
    EXPECT_FALSE(physics.raycast(from, -along));
    // A zero direction gives no hit instead of an error.
    EXPECT_FALSE(physics.raycast(from, glm::vec3(0.0f)));
}

TEST_F(Queries, ColliderShapesFollowTheObjectsTransformAndScale) {
    SceneObject& o = object("scaled", {10.0f, 0.0f, 0.0f});
    o.transform().setLocalScale({2.0f, 3.0f, 1.0f});
    o.transform().setLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 0.0f, 1.0f)));
    // Scale comes before the turn: the local centre (1, 0, 0) becomes (2, 0, 0), then (0, 2, 0),
    // then moves to (10, 2, 0).
    auto& sphere = o.addComponent<SphereCollider>(0.5f, glm::vec3(1.0f, 0.0f, 0.0f));
    auto& box = o.addComponent<BoxCollider>(glm::vec3(1.0f), glm::vec3(0.0f));
    auto& capsule = o.addComponent<CapsuleCollider>(0.5f, 2.0f, CapsuleCollider::Axis::x);

    // Local +x is world +y after the turn, and scaled by 2.
    const WorldShape s = sphere.worldShape();
    EXPECT_NEAR(glm::length(s.center - glm::vec3(10.0f, 2.0f, 0.0f)), 0.0f, 1e-5f);
    EXPECT_NEAR(s.radius, 1.5f, 1e-5f);  // the largest scale keeps it round

    const WorldShape b = box.worldShape();
    EXPECT_NEAR(glm::length(b.halfExtents - glm::vec3(1.0f, 1.5f, 0.5f)), 0.0f, 1e-5f);
    const Aabb bounds = b.bounds();
    EXPECT_NEAR(bounds.max.x - bounds.min.x, 3.0f, 1e-4f);  // the 3-long side now lies along x
    EXPECT_NEAR(bounds.max.y - bounds.min.y, 2.0f, 1e-4f);

    const WorldShape c = capsule.worldShape();
    // Either sign of the axis describes the same capsule.
    EXPECT_NEAR(std::abs(c.axis.y), 1.0f, 1e-5f);
    EXPECT_NEAR(c.radius, 1.5f, 1e-5f);                     // across the axis: the larger of 3 and 1
    EXPECT_NEAR(c.halfSegment, 2.0f * 1.0f - 1.5f, 1e-5f);  // half of 2 * 2 long, less the cap
}

}  // namespace
}  // namespace bd
