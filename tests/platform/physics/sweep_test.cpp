#include <gtest/gtest.h>

#include "physics_scene.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/sphere_collider.h"

namespace bd {
namespace {

using test::Calls;

// A small ball at 60 units per second against a floor 0.5 thick: it moves a whole unit per
// step, and no step ends with the two overlapping.
class Sweep : public ::testing::Test, public test::PhysicsScene {
public:
    Sweep() : ball(object("ball", {0.0f, 2.5f, 0.0f})), floor(object("floor")) {
        ball.addComponent<SphereCollider>(0.1f);
        floor.addComponent<BoxCollider>(glm::vec3(4.0f, 0.5f, 4.0f));
        listen(floor);
    }

    SceneObject& ball;
    SceneObject& floor;
};

TEST_F(Sweep, AFastDynamicBallDoesNotTunnelThroughAThinFloor) {
    auto& body = ball.addComponent<Rigidbody>();
    body.setUseGravity(false);
    body.setVelocity({0.0f, -60.0f, 0.0f});
    step(6);
    EXPECT_LT(ball.transform().position().y, -2.0f);  // it went through: no response asked of a sweep
    EXPECT_EQ(take(), Calls{"floor contact ball"});
}

TEST_F(Sweep, AFastKinematicBallDoesNotTunnelThroughAThinFloor) {
    ball.addComponent<Rigidbody>().setKinematic(true);
    for (int i = 0; i < 6; ++i) {
        step();
        ball.transform().setPosition(ball.transform().position() - glm::vec3(0.0f, 1.0f, 0.0f));
    }
    EXPECT_EQ(take(), Calls{"floor contact ball"});
}

TEST_F(Sweep, ASweepingFloorMeetsAStillBall) {
    ball.transform().setPosition({0.0f, 0.0f, 0.0f});
    floor.transform().setPosition({0.0f, 2.5f, 0.0f});
    step();  // both static: they settle where they are without meeting
    ball.addComponent<Rigidbody>().setKinematic(true);
    for (int i = 0; i < 6; ++i) {
        step();
        floor.transform().setPosition(floor.transform().position() - glm::vec3(0.0f, 1.0f, 0.0f));
    }
    EXPECT_EQ(take(), Calls{"floor contact ball"});
}

TEST_F(Sweep, AJumpFurtherThanTheSweepLimitIsAPlacementNotAMove) {
    ball.addComponent<Rigidbody>().setKinematic(true);
    ball.transform().setPosition({0.0f, 100.0f, 0.0f});
    step();
    ball.transform().setPosition({0.0f, -100.0f, 0.0f});
    step();
    EXPECT_EQ(take(), Calls{});
}

// Passing the floor's edge, the ball grazes it on the way and ends just below it, off the
// floor but inside its bounds: keeping still there must not hold the pair as touching, or the
// way back would go unnoticed.
TEST_F(Sweep, ABallThatGrazedTheFloorAndStoppedMeetsItAgainOnTheWayBack) {
    ball.addComponent<Rigidbody>().setKinematic(true);
    ball.transform().setPosition({2.08f, 2.5f, 0.0f});
    step();
    ball.transform().setPosition({2.08f, -0.33f, 0.0f});
    step(3);
    EXPECT_EQ(take(), Calls{"floor contact ball"});
    ball.transform().setPosition({2.08f, 2.5f, 0.0f});
    step();
    EXPECT_EQ(take(), Calls{"floor contact ball"});
}

// A piece is made where its template leaves it and then put in its place before any step:
// that is a placement, not a move through whatever lies between. Its next move is swept.
TEST_F(Sweep, AColliderMovedBeforeItsFirstStepIsPlacedThere) {
    ball.addComponent<Rigidbody>().setKinematic(true);
    ball.transform().setPosition({0.0f, -2.5f, 0.0f});
    step();
    EXPECT_EQ(take(), Calls{});
    ball.transform().setPosition({0.0f, 2.5f, 0.0f});
    step();
    EXPECT_EQ(take(), Calls{"floor contact ball"});

    auto& collider = *ball.getComponent<SphereCollider>();
    collider.setEnabled(false);
    step();
    collider.setEnabled(true);
    ball.transform().setPosition({0.0f, -2.5f, 0.0f});
    step();
    EXPECT_EQ(take(), Calls{});
}

}  // namespace
}  // namespace bd
