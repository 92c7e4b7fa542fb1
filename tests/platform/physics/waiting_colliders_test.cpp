#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "physics_scene.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/sphere_collider.h"

namespace bd {
namespace {

using test::Calls;

// A row of a thousand unit boxes with no body, switched on at once along x (s0 at 0, s1 at 3,
// ...), as a set of platforms is built: they join the grid a few hundred a step, so most still
// wait for some steps. Whatever waits must be met and found as if it had joined at once.
constexpr int count = 1000;

glm::vec3 at(int k) { return {3.0f * float(k), 0.0f, 0.0f}; }

std::vector<BoxCollider*> row(test::PhysicsScene& scene) {
    std::vector<BoxCollider*> boxes;
    for (int k = 0; k < count; ++k) {
        SceneObject& o = scene.object("s" + std::to_string(k), at(k));
        boxes.push_back(&o.addComponent<BoxCollider>());
        scene.listen(o);
    }
    return boxes;
}

class WaitingColliders : public ::testing::Test, public test::PhysicsScene {
public:
    std::vector<BoxCollider*> boxes = row(*this);
};

TEST(WaitingCollidersRun, AMoverRunningDownTheRowFromItsLastMeetsEachBoxInTurn) {
    // From the last box switched on back towards the first, a box a step, after waiting steps
    // of none, one and a few.
    for (const int waited : {0, 1, 3}) {
        SCOPED_TRACE(std::to_string(waited) + " steps waited");
        test::PhysicsScene scene;
        row(scene);
        scene.step(waited);
        SceneObject& holder = scene.mover("holder", at(count - 1) + glm::vec3(0.0f, 10.0f, 0.0f));
        SceneObject& ball = scene.object("ball", holder.transform().position(), &holder);
        ball.addComponent<SphereCollider>(0.5f);
        scene.listen(holder);
        scene.listen(ball);
        scene.step();
        ASSERT_EQ(scene.take(), Calls{});
        for (int k = count - 1; k >= count - 12; --k) {
            holder.transform().setPosition(at(k) + glm::vec3(0.0f, 0.9f, 0.0f));
            scene.step();
            const std::string box = "s" + std::to_string(k);
            ASSERT_EQ(scene.take(), (Calls{"ball contact " + box, "holder contact " + box, box + " contact ball"}))
                << "at " << box;
        }
    }
}

TEST_F(WaitingColliders, QueriesFindTheLastSwitchedOnBeforeAnyStep) {
    using Found = std::vector<Collider*>;
    EXPECT_EQ(physics.overlapSphere(at(count - 1), 0.6f), (Found{boxes[count - 1]}));
    EXPECT_EQ(physics.overlapSphere(at(count - 2) + glm::vec3(1.5f, 0.0f, 0.0f), 1.1f),
              (Found{boxes[count - 2], boxes[count - 1]}));
    const auto hit = physics.raycast(at(count) + glm::vec3(0.0f, 0.0f, 0.0f), {-1.0f, 0.0f, 0.0f});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, boxes[count - 1]);
    EXPECT_FLOAT_EQ(hit->distance, 2.5f);
}

TEST_F(WaitingColliders, OneSwitchedOffOrMovedWhileItWaitsIsFoundWhereItIsOrNowhere) {
    using Found = std::vector<Collider*>;
    step();
    boxes[count - 1]->sceneObject().setActive(false);
    boxes[count - 2]->sceneObject().transform().setPosition({0.0f, 50.0f, 0.0f});
    // A new one takes the slot the switched-off one left.
    SceneObject& fresh = object("fresh", {0.0f, -50.0f, 0.0f});
    BoxCollider& freshBox = fresh.addComponent<BoxCollider>();
    EXPECT_EQ(physics.overlapSphere(at(count - 1), 0.6f), Found{});
    EXPECT_EQ(physics.overlapSphere(at(count - 2), 0.6f), Found{});
    EXPECT_EQ(physics.overlapSphere({0.0f, 50.0f, 0.0f}, 0.6f), (Found{boxes[count - 2]}));
    EXPECT_EQ(physics.overlapSphere({0.0f, -50.0f, 0.0f}, 0.6f), (Found{&freshBox}));
    step(10);
    EXPECT_EQ(physics.overlapSphere(at(count - 1), 0.6f), Found{});
    EXPECT_EQ(physics.overlapSphere({0.0f, 50.0f, 0.0f}, 0.6f), (Found{boxes[count - 2]}));
}

TEST_F(WaitingColliders, ABodyPutAboveOneThatWaitsMakesItMeetItsNeighbourAtItsNextStep) {
    // Overlapping the last box of the row, which waits; neither has a body yet.
    SceneObject& neighbour = object("neighbour", at(count - 1) + glm::vec3(0.9f, 0.0f, 0.0f));
    neighbour.addComponent<BoxCollider>();
    listen(neighbour);
    step();
    EXPECT_EQ(take(), Calls{});
    SceneObject& last = boxes[count - 1]->sceneObject();
    last.addComponent<Rigidbody>().setKinematic(true);
    step();
    EXPECT_EQ(take(), (Calls{"s999 contact neighbour", "neighbour contact s999"}));
}

}  // namespace
}  // namespace bd
