#include <gtest/gtest.h>

#include <cstring>
#include <glm/gtc/quaternion.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "physics_scene.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/sphere_collider.h"

namespace bd {
namespace {

using test::Calls;

// A box that also tells the shape placed afresh from its transform, past the world's copy.
class PlainBox : public BoxCollider {
public:
    WorldShape placedAfresh() const { return placeShape(); }
};

// Bit for bit: a kept copy must not differ even in the sign of a zero.
void expectPlacedAfresh(const PlainBox& box) {
    const WorldShape told = box.worldShape(), fresh = box.placedAfresh();
    EXPECT_EQ(told.center, fresh.center);
    EXPECT_EQ(told.halfExtents, fresh.halfExtents);
    EXPECT_EQ(std::memcmp(&told, &fresh, sizeof(WorldShape)), 0);
}

// The world re-reads only colliders it was told about. These are the ways a still collider
// comes to a new place, each of which must reach it: a kinematic ball at the origin and a
// trigger post held 10 to the side by an arm on a stand (stand at x 5, arm 5 further).
class Rig : public test::PhysicsScene {
public:
    Rig()
        : holder(mover("holder")),
          ball(holder.addComponent<SphereCollider>(0.5f)),
          stand(object("stand", {5.0f, 0.0f, 0.0f})),
          arm(object("arm", {10.0f, 0.0f, 0.0f}, &stand)),
          post(object("post", {10.0f, 0.0f, 0.0f}, &arm)),
          postCollider(post.addComponent<PlainBox>()),
          hook(object("hook")) {
        postCollider.setTrigger(true);
        listen(holder);
    }

    SceneObject& holder;
    SphereCollider& ball;
    SceneObject& stand;
    SceneObject& arm;
    SceneObject& post;
    PlainBox& postCollider;
    SceneObject& hook;  // an empty object at the origin
};

struct MoveCase {
    const char* name;
    void (*bring)(Rig& rig);  // puts the post onto the ball
};
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class ChangeTracking : public ::testing::TestWithParam<MoveCase> {};

TEST_P(ChangeTracking, AStillColliderBroughtOntoAMoverIsSeenByTheNextQueryAndStep) {
    Rig rig;
    rig.step(2);  // read, searched and settled where it stands
    ASSERT_EQ(rig.physics.overlapSphere(glm::vec3(0.0f), 0.5f), std::vector<Collider*>{&rig.ball});
    GetParam().bring(rig);
    EXPECT_EQ(rig.physics.overlapSphere(glm::vec3(0.0f), 0.5f), (std::vector<Collider*>{&rig.ball, &rig.postCollider}));
    rig.step();
    EXPECT_EQ(rig.take(), Calls{"holder trigger post"});
    // Taken away (further than a sweep reaches): the pair comes apart, and a second visit is a
    // new entry.
    rig.post.transform().setPosition({100.0f, 0.0f, 0.0f});
    rig.step();
    rig.post.transform().setPosition(glm::vec3(0.0f));
    rig.step();
    EXPECT_EQ(rig.take(), Calls{"holder trigger post"});
}

// However the collider came there, the shape it tells is where it is now: before the world
// has read it again and after.
TEST_P(ChangeTracking, AStillColliderAskedForItsShapeTellsWhereItIsNow) {
    Rig rig;
    rig.step(2);
    expectPlacedAfresh(rig.postCollider);
    GetParam().bring(rig);
    expectPlacedAfresh(rig.postCollider);
    rig.step();
    expectPlacedAfresh(rig.postCollider);
    rig.step();
    expectPlacedAfresh(rig.postCollider);
}

INSTANTIATE_TEST_SUITE_P(
    Physics, ChangeTracking,
    ::testing::Values(MoveCase{"itsParentMoves",
                               [](Rig& r) {
                                   r.arm.transform().setLocalPosition({-5.0f, 0.0f, 0.0f});
                               }},
                      MoveCase{"theStandTurns",
                               [](Rig& r) {
                                   r.stand.transform().setLocalRotation(
                                       glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)));
                               }},
                      MoveCase{"itsParentGrows", [](Rig& r) { r.arm.transform().setLocalScale(glm::vec3(25.0f)); }},
                      MoveCase{"itIsReparented", [](Rig& r) { r.post.setParent(&r.hook, false); }},
                      MoveCase{"itIsPlacedInWorldSpace",
                               [](Rig& r) {
                                   r.post.transform().setWorldPose(glm::vec3(0.0f),
                                                                   glm::angleAxis(0.5f, glm::vec3(0, 0, 1)));
                               }},
                      MoveCase{"itIsResized", [](Rig& r) { r.postCollider.setSize(glm::vec3(25.0f)); }},
                      MoveCase{"itIsMovedWhileSwitchedOff",
                               [](Rig& r) {
                                   r.post.setActive(false);
                                   r.arm.transform().setLocalPosition({-5.0f, 0.0f, 0.0f});
                                   r.post.setActive(true);
                               }},
                      MoveCase{"itsWayIsReadByAQueryFirst",
                               [](Rig& r) {
                                   r.arm.transform().setLocalPosition({-4.0f, 0.0f, 0.0f});
                                   (void)r.physics.overlapSphere(glm::vec3(1.0f, 0.0f, 0.0f), 0.1f);
                                   r.arm.transform().setLocalPosition({-5.0f, 0.0f, 0.0f});
                               }}),
    [](const auto& param) { return std::string(param.param.name); });

// A body switched on above a still collider makes it look for contacts with what it already
// overlaps; switched off again, the collider is static and meets nothing.
TEST(ChangeTrackingBodies, ABodyAboveAStillColliderDecidesWhetherItLooksForContacts) {
    Rig rig;
    SceneObject& crate = rig.object("crate", {10.0f, 0.0f, 0.0f});  // inside the post
    crate.addComponent<BoxCollider>();
    rig.listen(crate);
    rig.listen(rig.stand);
    rig.step(2);
    EXPECT_EQ(rig.take(), Calls{});

    Rigidbody& carrier = rig.stand.addComponent<Rigidbody>();
    carrier.setKinematic(true);
    rig.step();
    EXPECT_EQ(rig.take(), (Calls{"stand trigger crate", "crate trigger post"}));
    EXPECT_EQ(rig.postCollider.attachedRigidbody(), &carrier);

    carrier.setEnabled(false);
    crate.transform().setPosition({10.0f, 5.0f, 0.0f});
    rig.step();
    crate.transform().setPosition({10.0f, 0.0f, 0.0f});
    rig.step();
    EXPECT_EQ(rig.take(), Calls{});
    EXPECT_EQ(rig.postCollider.attachedRigidbody(), nullptr);
}

// Switched on again somewhere else, a mover is read as it joins, not when it next moves.
TEST(ChangeTrackingBodies, AMoverSwitchedOnInsideAStillColliderMeetsItInItsFirstStep) {
    Rig rig;
    rig.step();
    rig.holder.setActive(false);
    rig.holder.transform().setPosition({10.0f, 0.0f, 0.0f});
    rig.step();
    rig.holder.setActive(true);
    rig.step();
    EXPECT_EQ(rig.take(), Calls{"holder trigger post"});
}

// Only kinematic bodies that moved are looked at in a step: the velocity must still be the
// move of the last step, whoever moved the transform, and exactly nothing once it is still.
TEST(ChangeTrackingBodies, AKinematicBodyReportsTheLastStepsMoveAndNothingOnceStill) {
    test::PhysicsScene scene;
    SceneObject& base = scene.object("base");
    SceneObject& lift = scene.mover("lift", glm::vec3(0.0f));
    lift.setParent(&base, false);
    Rigidbody& body = *lift.getComponent<Rigidbody>();
    scene.step();
    struct Step {
        void (*move)(SceneObject& base, SceneObject& lift);
        glm::vec3 distance;  // world move over the step
    };
    const Step steps[] = {
        {[](SceneObject&, SceneObject& l) {
             l.transform().setLocalPosition({0.0f, 0.5f, 0.0f});
         },
         {0.0f, 0.5f, 0.0f}},
        {[](SceneObject&, SceneObject&) {}, glm::vec3(0.0f)},
        {[](SceneObject& b, SceneObject&) {
             b.transform().setLocalPosition({1.0f, 0.0f, 0.0f});
         },
         {1.0f, 0.0f, 0.0f}},
        {[](SceneObject&, SceneObject&) {}, glm::vec3(0.0f)},
        {[](SceneObject&, SceneObject&) {}, glm::vec3(0.0f)},
    };
    for (const Step& s : steps) {
        s.move(base, lift);
        scene.step();
        EXPECT_EQ(body.velocity(), s.distance / test::PhysicsScene::dt);
    }
    // Made dynamic it falls; made kinematic again it holds and reports its moves once more.
    body.setKinematic(false);
    scene.step();
    EXPECT_LT(body.velocity().y, 0.0f);
    body.setKinematic(true);
    const glm::vec3 held = lift.transform().position();
    scene.step();
    EXPECT_EQ(lift.transform().position(), held);
    lift.transform().setPosition(held + glm::vec3(0.0f, 0.0f, 2.0f));
    scene.step();
    EXPECT_EQ(body.velocity(), glm::vec3(0.0f, 0.0f, 2.0f) / test::PhysicsScene::dt);
}

}  // namespace
}  // namespace bd
