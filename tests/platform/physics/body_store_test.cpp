#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "physics_scene.h"
#include "platform/physics/body_store.h"
#include "platform/physics/sphere_collider.h"

namespace bd {
namespace {

// The store on its own: bodies of a world with no physics world, handed to it by hand.
TEST(BodyStoreIds, AStaleIdIsRefusedAfterItsBodyWentAndItsPlaceWasTakenAgain) {
    World world;
    BodyStore store;
    SceneObject& first = world.createObject("first");
    SceneObject& second = world.createObject("second");
    SceneObject& third = world.createObject("third");
    Rigidbody& a = first.addComponent<Rigidbody>();
    Rigidbody& b = second.addComponent<Rigidbody>();
    Rigidbody& c = third.addComponent<Rigidbody>();
    const BodyId gone = store.add(a, first.transform(), {});
    const BodyId kept = store.add(b, second.transform(), {});
    store.setVelocity(gone, {1.0f, 0.0f, 0.0f});
    store.setVelocity(kept, {0.0f, 2.0f, 0.0f});
    store.remove(gone);
    EXPECT_FALSE(store.valid(gone));
    EXPECT_EQ(store.body(gone.index), nullptr);

    BodyTraits heavy;
    heavy.mass = 5.0f;
    const BodyId next = store.add(c, third.transform(), heavy);
    EXPECT_EQ(next.index, gone.index);  // the freed place, under a new generation
    EXPECT_NE(next.generation, gone.generation);
    EXPECT_FALSE(store.valid(gone));
    EXPECT_TRUE(store.valid(next));
    // The stale id reads a body at rest and writes nothing, whoever has its place now.
    EXPECT_EQ(store.velocity(gone), glm::vec3(0.0f));
    EXPECT_EQ(store.traits(gone).mass, BodyTraits{}.mass);
    store.setVelocity(gone, {9.0f, 9.0f, 9.0f});
    store.push(gone, {9.0f, 9.0f, 9.0f});
    store.remove(gone);
    EXPECT_TRUE(store.valid(next));
    EXPECT_EQ(store.velocity(next), glm::vec3(0.0f));
    EXPECT_EQ(store.traits(next).mass, 5.0f);
    EXPECT_EQ(store.body(next.index), &c);
    // The one that stayed kept all of its own while the others moved around it.
    EXPECT_EQ(store.velocity(kept), glm::vec3(0.0f, 2.0f, 0.0f));
    EXPECT_EQ(store.body(kept.index), &b);
}

// Hundreds of bodies, past the store's chunks of 256 places: the lanes of a body stay where they
// were while others join, and every body keeps its own velocity, mass and owner while others go
// and the last ones take their places, from one chunk into another.
TEST(BodyStoreIds, EveryBodyKeepsItsOwnAsTheStoreGrowsAndShrinksAcrossChunks) {
    World world;
    BodyStore store;
    struct Joined {
        Rigidbody* owner;
        BodyId id;
        bool alive;
    };
    std::vector<Joined> bodies;
    auto join = [&] {
        const int i = static_cast<int>(bodies.size());
        SceneObject& o = world.createObject("body");
        Rigidbody& b = o.addComponent<Rigidbody>();
        BodyTraits traits;
        traits.mass = 1.0f + static_cast<float>(i);
        const BodyId id = store.add(b, o.transform(), traits);
        store.setVelocity(id, {static_cast<float>(i), 0.5f, -static_cast<float>(i)});
        bodies.push_back({&b, id, true});
    };
    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        std::size_t alive = 0;
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            const Joined& j = bodies[i];
            ASSERT_EQ(store.valid(j.id), j.alive) << "body " << i;
            if (!j.alive) continue;
            ++alive;
            const auto f = static_cast<float>(i);
            ASSERT_EQ(store.velocity(j.id), glm::vec3(f, 0.5f, -f)) << "body " << i;
            ASSERT_EQ(store.mass(j.id), 1.0f + f) << "body " << i;
            ASSERT_EQ(store.body(j.id.index), j.owner) << "body " << i;
        }
        EXPECT_EQ(store.size(), alive);
    };

    for (int i = 0; i < 300; ++i) join();
    unsigned lane = 0;
    const RiderLanes* early = &store.riderLanes(bodies[10].id.index, lane);
    const RiderLanes* late = &store.riderLanes(bodies[290].id.index, lane);
    for (int i = 0; i < 400; ++i) join();
    EXPECT_EQ(&store.riderLanes(bodies[10].id.index, lane), early);
    EXPECT_EQ(&store.riderLanes(bodies[290].id.index, lane), late);
    check("grown");

    for (std::size_t i = 0; i < bodies.size(); i += 3) {
        store.remove(bodies[i].id);
        bodies[i].alive = false;
    }
    check("thinned");
    for (int i = 0; i < 100; ++i) join();  // into the freed indices, at the end of the places
    check("grown again");
}

class BodyFlight : public ::testing::Test, public test::PhysicsScene {
public:
    Rigidbody& piece(SceneObject& parent, const glm::vec3& at, bool gravity = true) {
        Rigidbody& b = object("piece", at, &parent).addComponent<Rigidbody>();
        b.setUseGravity(gravity);
        b.setVelocity({1.0f, 2.0f, -0.5f});
        b.setAngularVelocity({0.25f, -1.0f, 3.0f});
        return b;
    }
    bool flies(const Rigidbody& b) const { return physics.bodies().inFlight(b.id()); }
};

// Whatever takes a body out of flight, its velocity and spin are as they were, to the bit, and
// the next step moves it from there by the sums of a body on its own.
TEST_F(BodyFlight, ABodyThatStopsAndStartsFlyingKeepsItsVelocityExactly) {
    struct Case {
        const char* name;
        void (*act)(PhysicsScene& scene, SceneObject& piece);
        bool fliesAfter;  // at the step after
    };
    struct Listener final : TransformWatcher {
        void transformMoved(std::uint32_t) override {}
    };
    static Listener listener;
    const Case cases[] = {
        {"scaled", [](PhysicsScene&, SceneObject& p) { p.transform().setLocalScale(glm::vec3(0.5f)); }, true},
        {"placed",
         [](PhysicsScene&, SceneObject& p) {
             p.transform().setPosition({3.0f, 1.0f, 0.0f});
         },
         true},
        {"itsParentMoved",
         [](PhysicsScene&, SceneObject& p) {
             p.parent()->transform().setPosition({0.0f, 4.0f, 0.0f});
         },
         true},
        {"watched", [](PhysicsScene&, SceneObject& p) { p.transform().addWatcher(listener, 3); }, true},
        {"givenAChild", [](PhysicsScene& scene, SceneObject& p) { scene.object("below", {}, &p); }, false},
        {"givenACollider", [](PhysicsScene&, SceneObject& p) { p.addComponent<SphereCollider>(0.1f); }, false},
        {"madeKinematicAndBack",
         [](PhysicsScene&, SceneObject& p) {
             // Back to dynamic it starts at rest: compared below from there.
             p.getComponent<Rigidbody>()->setKinematic(true);
             p.getComponent<Rigidbody>()->setKinematic(false);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& box = object("box", {0.0f, 1.0f, 0.0f});
        Rigidbody& b = piece(box, {0.5f, 0.0f, 0.0f});
        Rigidbody& other = piece(box, {-0.5f, 0.0f, 0.0f});
        step(2);
        ASSERT_TRUE(flies(b));
        const glm::vec3 v = b.velocity(), w = b.angularVelocity();
        const glm::vec3 otherV = other.velocity();
        c.act(*this, b.sceneObject());
        EXPECT_FALSE(flies(b));
        const bool reset = std::string(c.name) == "madeKinematicAndBack";
        EXPECT_EQ(b.velocity(), reset ? glm::vec3(0.0f) : v);
        EXPECT_EQ(b.angularVelocity(), reset ? glm::vec3(0.0f) : w);
        EXPECT_EQ(other.velocity(), otherV);  // its neighbour in flight is none the wiser
        // One step on: gravity, and the angular drag of the default traits.
        const glm::vec3 expectedV = b.velocity() + (glm::vec3(0.0f) + physics.gravity()) * dt;
        const glm::vec3 expectedW = b.angularVelocity() / (1.0f + b.angularDrag() * dt);
        step();
        EXPECT_EQ(flies(b), c.fliesAfter);
        EXPECT_EQ(b.velocity(), expectedV);
        EXPECT_EQ(b.angularVelocity(), expectedW);
        if (b.sceneObject().transform().watched()) b.sceneObject().transform().removeWatcher(listener, 3);
        box.setActive(false);
    }
}

// A local pose written at once over one in flight takes it out of flight as the position and
// rotation written one by one do: the same pose to the bit, velocities kept, and in flight
// again after a step.
TEST_F(BodyFlight, ALocalPoseWrittenAtOnceLeavesFlightAsItsTwoHalvesDo) {
    SceneObject& box = object("box", {0.0f, 1.0f, 0.0f});
    Rigidbody& atOnce = piece(box, {0.5f, 0.0f, 0.0f});
    Rigidbody& oneByOne = piece(box, {-0.5f, 0.0f, 0.0f});
    Rigidbody& bystander = piece(box, {0.0f, 0.5f, 0.0f});
    step(2);
    ASSERT_TRUE(flies(atOnce) && flies(oneByOne) && flies(bystander));
    const glm::vec3 v = atOnce.velocity(), w = atOnce.angularVelocity(), bystanderV = bystander.velocity();
    const glm::vec3 p{0.0f, -0.25f, 0.0f};
    const glm::quat r(1.0f, 0.0f, 0.0f, 0.0f);
    atOnce.sceneObject().transform().setLocalPose(p, r);
    oneByOne.sceneObject().transform().setLocalPosition(p);
    oneByOne.sceneObject().transform().setLocalRotation(r);
    EXPECT_FALSE(flies(atOnce));
    EXPECT_EQ(atOnce.velocity(), v);
    EXPECT_EQ(atOnce.angularVelocity(), w);
    EXPECT_EQ(bystander.velocity(), bystanderV);
    const Transform& a = atOnce.sceneObject().transform();
    const Transform& b = oneByOne.sceneObject().transform();
    EXPECT_EQ(a.localPosition(), b.localPosition());
    EXPECT_EQ(a.localRotation(), b.localRotation());
    EXPECT_EQ(a.localToWorld(), b.localToWorld());
    step();
    EXPECT_TRUE(flies(atOnce));
    EXPECT_TRUE(flies(bystander));
}

// A dynamic body anywhere above moves a body with it, so it never flies; a kinematic one or a
// plain object does not.
TEST_F(BodyFlight, ABodyUnderADynamicAncestorNeverFlies) {
    struct Case {
        const char* name;
        bool bodyAbove, kinematic, between;
        bool flies;
    };
    const Case cases[] = {
        {"plainParent", false, false, false, true},       {"kinematicParent", true, true, false, true},
        {"dynamicParent", true, false, false, false},     {"dynamicGrandparent", true, false, true, false},
        {"kinematicGrandparent", true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& top = object("top");
        if (c.bodyAbove) {
            Rigidbody& above = top.addComponent<Rigidbody>();
            above.setUseGravity(false);
            above.setKinematic(c.kinematic);
        }
        SceneObject& holder = c.between ? object("between", {}, &top) : top;
        Rigidbody& b = piece(holder, {1.0f, 0.0f, 0.0f});
        for (int round = 0; round < 3; ++round) {
            step();
            EXPECT_EQ(flies(b), c.flies) << "step " << round;
        }
        top.setActive(false);
    }
    // One in flight stops when a body above it becomes dynamic.
    SceneObject& top = object("top");
    Rigidbody& above = top.addComponent<Rigidbody>();
    above.setUseGravity(false);
    above.setKinematic(true);
    Rigidbody& b = piece(top, {1.0f, 0.0f, 0.0f});
    step();
    ASSERT_TRUE(flies(b));
    above.setKinematic(false);
    EXPECT_FALSE(flies(b));
    step(2);
    EXPECT_FALSE(flies(b));
}

}  // namespace
}  // namespace bd
