#include <gtest/gtest.h>

#include "physics_scene.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/rigidbody_2d.h"

namespace bd {
namespace {

using test::Calls;

// A 20 x 1 ground at the origin (no body of its own) and a unit box runner above it.
class Physics2D : public ::testing::Test, public test::PhysicsScene {
public:
    Physics2D() : ground(object("ground")), runner(object("runner", {0.0f, 3.0f, 7.0f})) {
        ground.addComponent<BoxCollider2D>(glm::vec2(20.0f, 1.0f));
        runnerBody = &runner.addComponent<Rigidbody2D>();
        runnerBody->setFixedRotation(true);
        runner.addComponent<BoxCollider2D>();
        listen(ground);
        listen(runner);
    }

    SceneObject& ground;
    SceneObject& runner;
    Rigidbody2D* runnerBody;
};

TEST_F(Physics2D, AFallingBodyLandsOnTheGroundWithOneContactToEachSide) {
    step(120);
    EXPECT_EQ(take(), (Calls{"runner contact2D ground", "ground contact2D runner"}));
    const glm::vec3 p = runner.transform().position();
    EXPECT_NEAR(p.y, 1.0f, 0.03f);  // resting: half the ground plus half the runner
    EXPECT_NEAR(p.x, 0.0f, 1e-4f);
    EXPECT_EQ(p.z, 7.0f);  // the 2D world leaves depth alone
    EXPECT_NEAR(runnerBody->velocity().y, 0.0f, 0.05f);

    const auto& seen = runner.getComponent<test::ContactLog>()->contacts2D;
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].sceneObject, &ground);
    EXPECT_EQ(seen[0].rigidbody, nullptr);
    EXPECT_NEAR(seen[0].normal.y, 1.0f, 1e-4f);  // from the ground towards the runner
    EXPECT_LT(seen[0].relativeVelocity.y, -1.0f);
}

TEST_F(Physics2D, VelocityCanBeReadAndSetAndTheTransformFollowsTheBody) {
    physics.world2D().setGravity({0.0f, 0.0f});
    runnerBody->setVelocity({6.0f, 0.0f});
    step(30);
    EXPECT_NEAR(runnerBody->velocity().x, 6.0f, 1e-4f);
    EXPECT_NEAR(runner.transform().position().x, 3.0f, 1e-3f);

    // Put by hand, the body goes there.
    runner.transform().setPosition({-4.0f, 3.0f, 7.0f});
    step();
    EXPECT_NEAR(runner.transform().position().x, -4.0f + 0.1f, 1e-3f);

    // A velocity set while out of the world is kept for its return.
    runner.setActive(false);
    runnerBody->setVelocity({0.0f, 2.0f});
    runner.setActive(true);
    step(15);
    EXPECT_NEAR(runner.transform().position().y, 3.5f, 1e-3f);
}

TEST_F(Physics2D, ATriggerEntryReachesBothSidesOnceAndAgainWhenTheTriggerIsRearmed) {
    physics.world2D().setGravity({0.0f, 0.0f});
    SceneObject& wall = object("wall", {5.0f, 3.0f, 0.0f});
    auto& gate = wall.addComponent<CircleCollider2D>(1.0f);
    gate.setTrigger(true);
    auto& wallLog = listen(wall);
    // Like a streaming wall: fire once, switch off, jump ahead, switch on again.
    wallLog.react = [&] {
        gate.setEnabled(false);
        wall.transform().setPosition(wall.transform().position() + glm::vec3(10.0f, 0.0f, 0.0f));
        gate.setEnabled(true);
    };
    runnerBody->setVelocity({30.0f, 0.0f});
    step(20);  // 10 units: the first wall only
    EXPECT_EQ(take(), (Calls{"runner trigger2D wall", "wall trigger2D runner"}));
    step(20);
    EXPECT_EQ(take(), (Calls{"runner trigger2D wall", "wall trigger2D runner"}));
    EXPECT_NEAR(runnerBody->velocity().x, 30.0f, 1e-4f);  // a trigger does not push
}

TEST_F(Physics2D, ASwitchedOffColliderTakesNoPart) {
    ground.getComponent<BoxCollider2D>()->setEnabled(false);
    step(60);
    EXPECT_EQ(take(), Calls{});
    EXPECT_LT(runner.transform().position().y, 0.0f);  // fell through
}

}  // namespace
}  // namespace bd
