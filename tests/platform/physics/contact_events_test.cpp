/*
 * Checks when the 3D physics world reports that two colliders have begun to overlap, who is told,
 * and in what order. Each test moves or switches objects, runs step(), then compares take() with
 * the expected calls; take() also empties the record, so a bare take() drops what came before.
 * Moving a transform reports nothing by itself, since the overlap is found in the step. The shared
 * fixture holds a ball under a kinematic body, above a slab without one, so one entry makes three
 * calls: to ball, holder and slab.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "physics_scene.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/sphere_collider.h"

namespace bd {
namespace {

using test::Calls;

// A ball held by a kinematic body ("holder", its parent) and a 4 x 1 x 4 slab at the origin.
class ContactEvents : public ::testing::Test, public test::PhysicsScene {
public:
    ContactEvents()
        : holder(mover("holder", {0.0f, 5.0f, 0.0f})),
          ball(object("ball", {0.0f, 5.0f, 0.0f}, &holder)),
          slab(object("slab")),
          ballCollider(ball.addComponent<SphereCollider>(0.5f)),
          slabCollider(slab.addComponent<BoxCollider>(glm::vec3(4.0f, 1.0f, 4.0f))) {
        listen(holder);
        listen(ball);
        listen(slab);
        slab.setLayer(12);
    }

    // The ball's radius is 0.5 and the slab's top is at 0.5, so at 0.9 the ball's bottom is at 0.4
    // and they overlap by 0.1. At 5 the bottom is at 4.5, well clear.
    void touch() { holder.transform().setPosition({0.0f, 0.9f, 0.0f}); }
    void leave() { holder.transform().setPosition({0.0f, 5.0f, 0.0f}); }

    // Members are initialised in this order: ball needs holder as its parent, and the collider
    // references come from ball and slab, so the objects must stay above the colliders.
    SceneObject& holder;
    SceneObject& ball;
    SceneObject& slab;
    SphereCollider& ballCollider;
    BoxCollider& slabCollider;
};

TEST_F(ContactEvents, EntryReachesBothCollidersAndTheObjectHoldingTheBody) {
    step();
    EXPECT_EQ(take(), Calls{});
    touch();
    step();
    EXPECT_EQ(take(), (Calls{"ball contact slab", "holder contact slab", "slab contact ball"}));
}

TEST_F(ContactEvents, TriggerOnEitherSideMakesATriggerEntryOtherwiseASolidContact) {
    struct Case {
        bool ballTrigger, slabTrigger;
        const char* kind;
    };
    for (const Case& c : {Case{false, false, "contact"}, Case{true, false, "trigger"}, Case{false, true, "trigger"},
                          Case{true, true, "trigger"}}) {
        SCOPED_TRACE(std::string("ball trigger ") + std::to_string(c.ballTrigger) + ", slab trigger " +
                     std::to_string(c.slabTrigger));
        ballCollider.setTrigger(c.ballTrigger);
        slabCollider.setTrigger(c.slabTrigger);
        // The case before ended with the ball in the slab, so they are first separated and that
        // step's calls dropped; only a fresh entry is compared.
        leave();
        step();
        take();
        touch();
        step();
        const std::string kind = c.kind;
        EXPECT_EQ(take(), (Calls{"ball " + kind + " slab", "holder " + kind + " slab", "slab " + kind + " ball"}));
    }
}

TEST_F(ContactEvents, SolidContactNamesTheOtherSideItsBodyLayerNormalAndSpeed) {
    step();
    touch();
    step();
    auto* ballLog = ball.getComponent<test::ContactLog>();
    auto* slabLog = slab.getComponent<test::ContactLog>();
    ASSERT_EQ(ballLog->contacts.size(), 1u);
    ASSERT_EQ(slabLog->contacts.size(), 1u);

    const Collision& seenByBall = ballLog->contacts[0];
    EXPECT_EQ(seenByBall.collider, &slabCollider);
    // The slab has no body. Seen from the slab, the rigidbody is the holder's while the
    // sceneObject is the ball, the object that has the collider.
    EXPECT_EQ(seenByBall.rigidbody, nullptr);
    EXPECT_EQ(seenByBall.sceneObject, &slab);
    EXPECT_EQ(seenByBall.thisCollider, &ballCollider);
    EXPECT_EQ(seenByBall.layer(), 12);
    EXPECT_NEAR(seenByBall.normal.y, 1.0f, 1e-5f);  // away from the slab, towards the ball
    // The holder went down 4.1 units in one step.
    EXPECT_NEAR(seenByBall.relativeVelocity.y, -4.1f / dt, 1e-2f);
    EXPECT_NEAR(seenByBall.point.y, 0.5f, 0.11f);

    const Collision& seenBySlab = slabLog->contacts[0];
    EXPECT_EQ(seenBySlab.collider, &ballCollider);
    EXPECT_EQ(seenBySlab.rigidbody, holder.getComponent<Rigidbody>());
    EXPECT_EQ(seenBySlab.sceneObject, &ball);
    EXPECT_NEAR(seenBySlab.normal.y, -1.0f, 1e-5f);
    EXPECT_NEAR(seenBySlab.relativeVelocity.y, 4.1f / dt, 1e-2f);
}

TEST_F(ContactEvents, OneEventPerStartOfOverlapAndANewOneAfterSeparating) {
    touch();
    step(3);
    // Three calls are one entry heard by three listeners; a repeat in a later step would add to
    // them.
    EXPECT_EQ(take().size(), 3u);
    leave();
    step();
    EXPECT_EQ(take(), Calls{});
    touch();
    step(2);
    EXPECT_EQ(take(), (Calls{"ball contact slab", "holder contact slab", "slab contact ball"}));
}

// A pair that keeps still is not tested again; it must still notice when one side changes
// only its size, or when the still side is the one that moves. Each change leaves the ball
// just off the slab's corner, where their bounds still overlap.
TEST_F(ContactEvents, AStillPairThatComesApartWithoutTheMoverMovingMeetsAgain) {
    struct Case {
        const char* name;
        std::function<void(ContactEvents&, bool)> apart;
    };
    const Case cases[] = {
        {"ball shrinks", [](ContactEvents& t, bool on) { t.ballCollider.setRadius(on ? 0.3f : 0.5f); }},
        {"slab narrows",
         [](ContactEvents& t, bool on) {
             t.slabCollider.setSize(on ? glm::vec3(3.6f, 1.0f, 3.6f) : glm::vec3(4.0f, 1.0f, 4.0f));
         }},
        {"slab moves",
         [](ContactEvents& t, bool on) {
             t.slab.transform().setPosition(on ? glm::vec3(-0.2f, 0.0f, -0.2f) : glm::vec3(0.0f));
         }},
    };
    // The slab's corner is at (2, 0.5, 2), 0.2 from the ball's centre on each axis, so about 0.35
    // away: radius 0.5 reaches it, radius 0.3 does not. Narrowing or moving the slab puts the
    // corner at 1.8 in x and z, 0.6 away. The bounds still overlap, as the ball's begin at 1.9 or
    // 1.7, inside the slab's edge at 2 or 1.8.
    holder.transform().setPosition({2.2f, 0.7f, 2.2f});
    step(3);
    EXPECT_EQ(take(), (Calls{"ball contact slab", "holder contact slab", "slab contact ball"}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.apart(*this, true);
        step(2);
        EXPECT_EQ(take(), Calls{});
        c.apart(*this, false);
        step(2);
        EXPECT_EQ(take(), (Calls{"ball contact slab", "holder contact slab", "slab contact ball"}));
    }
}

// Pairs are found cell by cell, but a step's events go out in the order the colliders joined.
TEST_F(ContactEvents, OneStepsEventsGoOutInTheOrderTheCollidersJoined) {
    Calls expected;
    // The positions jump about so that an order by x would not match the order of joining. The
    // sweeper spans x from -60 to 60 and enters every post in one step; it has no listener, so
    // only the posts' calls are recorded.
    for (float x : {30.0f, -30.0f, 10.0f, -50.0f, 50.0f, -10.0f}) {
        const std::string name = "post" + std::to_string(int(x));
        SceneObject& post = object(name, {x, 20.0f, 0.0f});
        post.addComponent<BoxCollider>();
        listen(post);
        expected.push_back(name + " trigger sweeper");
    }
    SceneObject& sweeper = mover("sweeper", {0.0f, 40.0f, 0.0f});
    sweeper.addComponent<BoxCollider>(glm::vec3(120.0f, 1.0f, 1.0f)).setTrigger(true);
    step();
    take();
    sweeper.transform().setPosition({0.0f, 20.0f, 0.0f});
    step();
    EXPECT_EQ(take(), expected);
}

TEST_F(ContactEvents, SwitchedOffCollidersAndInactiveObjectsTakeNoPartUntilBack) {
    struct Case {
        const char* name;
        std::function<void(ContactEvents&, bool)> set;
    };
    const Case cases[] = {
        {"ball collider", [](ContactEvents& t, bool on) { t.ballCollider.setEnabled(on); }},
        {"slab collider", [](ContactEvents& t, bool on) { t.slabCollider.setEnabled(on); }},
        {"slab object", [](ContactEvents& t, bool on) { t.slab.setActive(on); }},
        {"ball object", [](ContactEvents& t, bool on) { t.ball.setActive(on); }},
        // Without its body the ball is static, and two static colliders are never tested.
        {"holder body", [](ContactEvents& t, bool on) { t.holder.getComponent<Rigidbody>()->setEnabled(on); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        leave();
        step();
        take();
        c.set(*this, false);
        touch();
        step(2);
        EXPECT_EQ(take(), Calls{});
        // Back on while overlapping: the overlap starts now.
        c.set(*this, true);
        step(2);
        EXPECT_EQ(take(), (Calls{"ball contact slab", "holder contact slab", "slab contact ball"}));
    }
}

TEST_F(ContactEvents, PairsWithoutARigidBodyAreNeverTested) {
    SceneObject& crate = object("crate", {0.0f, 3.0f, 0.0f});
    crate.addComponent<BoxCollider>().setTrigger(true);
    listen(crate);
    step();
    crate.transform().setPosition({0.0f, 0.5f, 0.0f});  // into the slab
    step(2);
    EXPECT_EQ(take(), Calls{});
}

TEST_F(ContactEvents, CollidersOfOneBodyNeverMeetEachOther) {
    // The centres are 0.2 apart with radii of 0.5, so the spheres overlap from the first step;
    // only the shared holder body keeps them from being a pair.
    SceneObject& second = object("second", {0.0f, 5.2f, 0.0f}, &holder);
    second.addComponent<SphereCollider>(0.5f).setTrigger(true);
    listen(second);
    step(2);
    EXPECT_EQ(take(), Calls{});
}

TEST_F(ContactEvents, AColliderMovedUnderABodyMovesWithItFromThen) {
    SceneObject& loose = object("loose", {0.0f, 5.0f, 3.0f});
    loose.addComponent<SphereCollider>(0.5f);
    listen(loose);
    SceneObject& post = object("post", {0.0f, 0.0f, 3.0f});
    post.addComponent<BoxCollider>();
    listen(post);
    step();
    // Reparenting keeps the world position, 3 along z from the holder, so the holder's drop
    // carries it to (0, 0.5, 3), into the post. The ball meets the slab in the same step, which is
    // why the calls are searched and not compared as a whole.
    loose.setParent(&holder);
    holder.transform().setPosition({0.0f, 0.5f, 0.0f});
    step();
    const Calls calls = take();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "loose contact post"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "holder contact post"), calls.end());
}

TEST_F(ContactEvents, StaticCollidersThatMoveOrGrowAreMetWhereTheyAreNow) {
    SceneObject& far = object("far", {100.0f, 0.0f, 0.0f});
    far.addComponent<BoxCollider>();
    listen(far);
    SceneObject& grower = object("grower", {0.0f, 5.0f, 3.0f});
    auto& growing = grower.addComponent<SphereCollider>(0.1f);
    growing.setTrigger(true);
    listen(grower);
    step();
    EXPECT_EQ(take(), Calls{});

    far.transform().setPosition({0.0f, 5.0f, -0.9f});  // onto the ball
    growing.setRadius(3.0f);                           // reaches the ball
    // The ball has not moved, so both entries come from changes on the static side. The box now
    // reaches z -0.4 against the ball's -0.5, and the grower reaches from z 3 to 0. The box joined
    // first, so its calls come first.
    step();
    EXPECT_EQ(take(), (Calls{"ball contact far", "holder contact far", "far contact ball", "ball trigger grower",
                             "holder trigger grower", "grower trigger ball"}));
}

}  // namespace
}  // namespace bd
