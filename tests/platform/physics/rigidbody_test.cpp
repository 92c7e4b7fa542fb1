/*
 * Checks how rigid bodies turn forces, torques, gravity, drag and limits into motion, and how they
 * settle on a floor. Tests add bodies through one helper, push them, step the scene's world and
 * compare velocity and pose with sums worked out by hand or in the test. Several tests concern
 * bodies in flight, which the world keeps in shared slots: there the expected result is computed
 * from the live state just before a step and compared just after it. Tests that loop over cases
 * switch the objects of one case off before the next, since they all share one world.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <string>
#include <vector>

#include "physics_scene.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/sphere_collider.h"

namespace bd {
namespace {

using test::Calls;

// Serves as both the test and the scene, so tests call the scene's helpers and reach its world
// directly.
class RigidbodyMotion : public ::testing::Test, public test::PhysicsScene {
public:
    // Gravity is off unless asked for, so that a test of pushes sees nothing but the pushes.
    Rigidbody& body(SceneObject& o, bool gravity = false) {
        auto& b = o.addComponent<Rigidbody>();
        b.setUseGravity(gravity);
        return b;
    }
};

TEST_F(RigidbodyMotion, GravityIsIntegratedSemiImplicitly) {
    physics.setGravity({0.0f, -10.0f, 0.0f});
    SceneObject& stone = object("stone");
    Rigidbody& b = body(stone, true);
    const float step = 0.1f;
    // The speeds after each step are -1, -2 and -3, and each step moves by the new speed times
    // 0.1. Moving by the old speed would give 0, -0.1 and -0.3 instead.
    const float expectedY[] = {-0.1f, -0.3f, -0.6f};  // velocity first, then position
    for (float y : expectedY) {
        physics.step(step);
        EXPECT_NEAR(stone.transform().position().y, y, 1e-5f);
    }
    EXPECT_NEAR(b.velocity().y, -3.0f, 1e-5f);

    // Switching gravity off stops the gain in speed but keeps the speed already gained.
    b.setUseGravity(false);
    physics.step(step);
    EXPECT_NEAR(b.velocity().y, -3.0f, 1e-5f);
}

TEST_F(RigidbodyMotion, ExplosionPushesAwayAndFallsOffLinearlyToNothingAtTheRadius) {
    // force 120 on mass 2 over one step of 0.5 s: 30 units/s at the centre.
    struct Case {
        glm::vec3 position;
        glm::vec3 velocity;
    };
    // The push shrinks by distance over radius: at distance 1 of 4 it is 30 * (1 - 1/4) = 22.5, at
    // 2 it is 15 and at 3 it is 7.5. The centre has no direction away from itself, so up is the
    // one expected there.
    const Case cases[] = {
        {{1.0f, 0.0f, 0.0f}, {22.5f, 0.0f, 0.0f}},    // a quarter of the way out
        {{-2.0f, 0.0f, 0.0f}, {-15.0f, 0.0f, 0.0f}},  // halfway, the other side
        {{0.0f, 0.0f, 3.0f}, {0.0f, 0.0f, 7.5f}},
        {{0.0f, 0.0f, 0.0f}, {0.0f, 30.0f, 0.0f}},  // at the centre: straight up
        {{0.0f, -4.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},  // at the radius: nothing
        {{6.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.position.x << "," << c.position.y << "," << c.position.z);
        SceneObject& piece = object("piece", c.position);
        Rigidbody& b = body(piece);
        b.setMass(2.0f);
        b.addExplosionForce(120.0f, glm::vec3(0.0f), 4.0f);
        EXPECT_EQ(b.velocity(), glm::vec3(0.0f));  // a force waits for the step
        physics.step(0.5f);
        EXPECT_NEAR(glm::length(b.velocity() - c.velocity), 0.0f, 1e-4f);
        // Takes the piece out of the world so that later cases step without it.
        piece.setActive(false);
    }
}

TEST_F(RigidbodyMotion, UpwardsModifierLiftsWithoutChangingTheFalloff) {
    SceneObject& piece = object("piece", {2.0f, 0.0f, 0.0f});
    Rigidbody& b = body(piece);
    // The falloff uses the true centre: distance 2 of 4 halves 60 to 30. Only the direction uses
    // the centre lowered by 2, which gives (2, 2, 0), equal parts sideways and up. Measuring the
    // falloff from the lowered centre too would leave only about 17.6.
    b.addExplosionForce(60.0f, glm::vec3(0.0f), 4.0f, 2.0f);
    physics.step(1.0f);
    EXPECT_NEAR(glm::length(b.velocity()), 30.0f, 1e-4f);
    EXPECT_NEAR(b.velocity().x, b.velocity().y, 1e-4f);  // pushed from (0, -2, 0)
}

TEST_F(RigidbodyMotion, KinematicBodiesIgnorePushesAndReportHowFastTheirTransformMoved) {
    SceneObject& lift = object("lift");
    Rigidbody& b = body(lift, true);
    b.setKinematic(true);
    b.addForce({0.0f, 100.0f, 0.0f}, ForceMode::impulse);
    b.addExplosionForce(100.0f, {1.0f, 0.0f, 0.0f}, 5.0f);
    // This step shows that neither gravity nor the pushes move the body, and it also fixes the
    // position from which the next move is measured.
    step();
    EXPECT_EQ(lift.transform().position(), glm::vec3(0.0f));
    lift.transform().setPosition({0.0f, 0.5f, 0.0f});
    step();
    // Half a unit in a sixtieth of a second is 30 units/s.
    EXPECT_NEAR(b.velocity().y, 0.5f / dt, 1e-3f);
}

TEST_F(RigidbodyMotion, ForceModesScaleByMassAndTimeAsNamed) {
    struct Case {
        ForceMode mode;
        float expected;  // velocity after one step of 0.5 s, push 8 on mass 4
    };
    // Force: 8 / 4 * 0.5 = 1. Acceleration ignores the mass: 8 * 0.5 = 4. Impulse ignores the
    // time: 8 / 4 = 2. Velocity change ignores both and stays 8.
    for (const Case& c : {Case{ForceMode::force, 1.0f}, Case{ForceMode::acceleration, 4.0f},
                          Case{ForceMode::impulse, 2.0f}, Case{ForceMode::velocityChange, 8.0f}}) {
        SceneObject& o = object("o");
        Rigidbody& b = body(o);
        b.setMass(4.0f);
        b.addForce({8.0f, 0.0f, 0.0f}, c.mode);
        physics.step(0.5f);
        EXPECT_NEAR(b.velocity().x, c.expected, 1e-5f) << int(c.mode);
        o.setActive(false);
    }
}

TEST_F(RigidbodyMotion, AngularImpulseTurnsByTheInertiaOfTheCollidersUpToTheSpinLimit) {
    SceneObject& cube = object("cube");
    cube.addComponent<BoxCollider>();  // a unit cube of mass 1: inertia 1/6
    Rigidbody& b = body(cube);
    EXPECT_NEAR(b.inertia(), 1.0f / 6.0f, 1e-5f);
    b.setMaxAngularVelocity(100.0f);
    b.setAngularDrag(0.0f);
    b.addTorque({0.0f, 0.5f, 0.0f}, ForceMode::impulse);
    // Read before any step: an angular impulse acts at once, 0.5 / (1/6) = 3.
    EXPECT_NEAR(b.angularVelocity().y, 3.0f, 1e-5f);
    physics.step(0.1f);
    // A turn by angle a about y takes local +x to (cos a, 0, -sin a), hence the negated z in the
    // atan2 below.
    const glm::vec3 x = cube.transform().rotation() * glm::vec3(1.0f, 0.0f, 0.0f);
    EXPECT_NEAR(std::atan2(-x.z, x.x), 0.3f, 0.01f);  // 3 rad/s about y for 0.1 s

    b.setMaxAngularVelocity(7.0f);
    // Equal torque about two axes shows that the limit holds for the length of the spin, not for
    // each axis: the total must be 7.
    b.addTorque({3600.0f, 0.0f, 3600.0f}, ForceMode::impulse);
    EXPECT_NEAR(glm::length(b.angularVelocity()), 7.0f, 1e-4f);
}

// The colliders that count are those that move with the body: on its object and below, not
// below a nearer body, and only while switched on.
TEST_F(RigidbodyMotion, InertiaCountsTheCollidersThatMoveWithTheBody) {
    // The expected values all follow mass * (x² + y² + z²) / 18 for the one box that encloses the
    // counted colliders. A unit cube gives 3 / 18 = 1/6, and 3 x 1 x 1 gives 11 / 18. They are
    // read without a step, so a change in colliders or bodies must show at once.
    SceneObject& cube = object("cube");
    cube.addComponent<BoxCollider>();
    Rigidbody& b = body(cube);
    object("arm", {2.0f, 0.0f, 0.0f}, &cube).addComponent<BoxCollider>();
    SceneObject& carried = object("carried", {0.0f, 0.0f, 0.0f}, &cube);
    // This nearer body claims "far", which therefore stays out of the cube's inertia until the
    // body is switched off.
    body(carried);
    object("far", {0.0f, 20.0f, 0.0f}, &carried).addComponent<BoxCollider>();
    BoxCollider& tail = object("tail", {-10.0f, 0.0f, 0.0f}, &cube).addComponent<BoxCollider>();
    tail.setEnabled(false);
    // Around both unit boxes: 3 x 1 x 1.
    EXPECT_NEAR(b.inertia(), 11.0f / 18.0f, 1e-5f);
    // The tail starts at x -10.5 and the arm ends at 2.5, hence 13.
    tail.setEnabled(true);  // now 13 x 1 x 1
    EXPECT_NEAR(b.inertia(), 171.0f / 18.0f, 1e-4f);
    carried.getComponent<Rigidbody>()->setEnabled(false);  // "far" moves with the cube now: 13 x 21 x 1
    EXPECT_NEAR(b.inertia(), (169.0f + 441.0f + 1.0f) / 18.0f, 1e-3f);
}

TEST_F(RigidbodyMotion, AbsurdPushesDoNotBreakTheNumbers) {
    SceneObject& o = object("o");
    Rigidbody& b = body(o, true);
    // Squaring 1e30 overflows a float, so a plainly computed length of this velocity is infinite.
    // The NaN below is a different trap: it compares false with everything, so a plain "greater
    // than the limit" test lets it through.
    b.addForce(glm::vec3(1e30f), ForceMode::impulse);
    b.addTorque(glm::vec3(std::numeric_limits<float>::quiet_NaN()), ForceMode::impulse);
    step(3);
    const glm::vec3 p = o.transform().position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    EXPECT_TRUE(std::isfinite(glm::length(b.velocity())));
    const glm::quat q = o.transform().rotation();
    EXPECT_TRUE(std::isfinite(q.w) && std::isfinite(q.x));
}

// The world matrix of a pose written in world space: glm's turn, scaled, then moved.
glm::mat4 placed(const Transform& t) {
    const glm::mat3 turn = glm::mat3_cast(t.rotation());
    const glm::vec3 s = t.lossyScale();
    // Scaling the columns of the turn applies the scale before the rotation. The result is
    // compared bit for bit, so the order of these products matters.
    return {glm::vec4(turn[0] * s.x, 0.0f), glm::vec4(turn[1] * s.y, 0.0f), glm::vec4(turn[2] * s.z, 0.0f),
            glm::vec4(t.position(), 1.0f)};
}

// Counts how often a watched transform reports a move; the number passed along is ignored.
struct MoveCounter final : TransformWatcher {
    int told = 0;
    void transformMoved(std::uint32_t) override { ++told; }
};

// Pieces that touch nothing fly in the world's dense set, four at a time; each must end exactly
// where glm's sums for a body on its own put it, whatever its neighbours do, and whoever else
// pushes it, scales it, moves its transform or listens to it.
TEST_F(RigidbodyMotion, FlyingPiecesMoveExactlyAsTheSumsForOneBodySay) {
    // Velocity and spin are given at the start; push and twist are applied once, in round 3.
    struct Case {
        glm::vec3 velocity, spin, push, twist;
        bool gravity;
        float mass, drag, angularDrag, maxSpin;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {{1.0f, 4.0f, -2.0f}, {0.3f, -2.0f, 5.0f}, {}, {}, true, 1.0f, 0.0f, 0.05f, 7.0f},
        {{-3.0f, 0.5f, 0.0f}, {}, {0.0f, 20.0f, 0.0f}, {}, true, 2.5f, 0.4f, 0.0f, 7.0f},
        {{}, {9.0f, 9.0f, 9.0f}, {}, {0.0f, 0.0f, 3.0f}, false, 1.0f, 0.0f, 1.5f, 2.0f},
        {{5000.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {}, {}, false, 0.5f, 0.0f, 0.05f, 7.0f},
        {{nan, 0.0f, 0.0f}, {0.0f, nan, 0.0f}, {}, {}, true, 1.0f, 0.1f, 0.05f, 7.0f},
        {{}, {}, {}, {}, false, 1.0f, 0.0f, 0.05f, 7.0f},                                    // at rest: never written
        {{0.0f, 1000.0f, 0.0f}, {0.0f, 0.0f, 2.0f}, {}, {}, false, 1.0f, 0.0f, 0.0f, 2.0f},  // at the limits
        {{}, {0.0f, inf, 0.0f}, {}, {}, false, 1.0f, 0.0f, 0.0f, inf},  // no end to the spin or its limit
    };
    // Parent of all the pieces, so that moving or scaling it changes their world poses from
    // outside the physics.
    SceneObject& box = object("box");
    MoveCounter listener;
    std::vector<SceneObject*> pieces;
    for (const Case& c : cases) {
        SceneObject& piece = object("piece", {1.0f, 2.0f, 3.0f}, &box);
        piece.transform().setRotation(glm::normalize(glm::quat(0.9f, 0.1f, -0.3f, 0.2f)));
        Rigidbody& b = body(piece, c.gravity);
        b.setMass(c.mass);
        b.setDrag(c.drag);
        b.setAngularDrag(c.angularDrag);
        b.setMaxAngularVelocity(c.maxSpin);
        b.setVelocity(c.velocity);
        b.setAngularVelocity(c.spin);
        pieces.push_back(&piece);
    }
    for (int round = 0; round < 20; ++round) {
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            // The push waits for the step, so the velocity read for the sums below does not hold
            // it yet and the sums add it themselves.
            if (round == 3) pieces[i]->getComponent<Rigidbody>()->addForce(cases[i].push);
            if (round == 3) pieces[i]->getComponent<Rigidbody>()->addTorque(cases[i].twist);
        }
        // Moved by others: a piece shrinks, the box they came from is carried off and grows;
        // someone starts listening to a piece.
        if (round == 7) pieces[1]->transform().setLocalScale(glm::vec3(0.5f));
        if (round == 9) box.transform().setPosition({0.0f, -2.0f, 0.5f});
        if (round == 11) box.transform().setLocalScale(glm::vec3(2.0f));
        if (round == 12) pieces[1]->transform().setLocalScale(glm::vec3(0.25f));
        if (round == 14) pieces[0]->transform().addWatcher(listener, 0);
        // Taken after the moves made by others, so that only what the step reports is counted.
        const int toldBefore = listener.told;
        // glm's sums for each body on its own, the model the world keeps to.
        std::vector<glm::vec3> velocities, spins, positions;
        // Each round starts again from the live state, so a failure points at the one step that
        // went wrong and rounding errors do not pile up.
        std::vector<glm::quat> rotations;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            const Case& c = cases[i];
            const Rigidbody& b = *pieces[i]->getComponent<Rigidbody>();
            glm::vec3 v = b.velocity() + ((round == 3 ? c.push / c.mass : glm::vec3(0.0f)) +
                                          (c.gravity ? physics.gravity() : glm::vec3(0.0f))) *
                                             dt;
            glm::vec3 w = b.angularVelocity();
            if (round == 3 && c.twist != glm::vec3(0.0f)) w += c.twist / b.inertia() * dt;
            // Drag divides instead of subtracting, so it can slow a body but not turn it back.
            v /= 1.0f + c.drag * dt;
            w /= 1.0f + c.angularDrag * dt;
            auto finite = [](glm::vec3 a) { return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.z); };
            // One bad component clears the whole vector, gravity's share included. This must come
            // before the limits: scaling an infinite spin by limit / length would give NaN, and a
            // NaN length passes the comparison unnoticed.
            if (!finite(v)) v = glm::vec3(0.0f);
            if (!finite(w)) w = glm::vec3(0.0f);
            // A speed of 5000 is scaled by 0.2 to 1000, keeping its direction; a speed of exactly
            // 1000 is left untouched.
            if (glm::length(v) > 1000.0f) v *= 1000.0f / glm::length(v);
            if (glm::length(w) > c.maxSpin) w *= c.maxSpin / glm::length(w);
            const glm::quat q = pieces[i]->transform().rotation();
            const glm::quat turn(0.0f, w.x, w.y, w.z);
            velocities.push_back(v);
            spins.push_back(w);
            positions.push_back(pieces[i]->transform().position() + v * dt);
            // Adds half the spin times the rotation, then normalises to keep unit length. Without
            // spin the rotation is passed on as it is, since normalising again could change its
            // last bits and the comparison is exact.
            rotations.push_back(w == glm::vec3(0.0f) ? q : glm::normalize(q + (turn * q) * (0.5f * dt)));
        }
        step();
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            SCOPED_TRACE("case " + std::to_string(i) + ", step " + std::to_string(round));
            const Rigidbody& b = *pieces[i]->getComponent<Rigidbody>();
            EXPECT_EQ(b.velocity(), velocities[i]);
            EXPECT_EQ(b.angularVelocity(), spins[i]);
            EXPECT_EQ(pieces[i]->transform().position(), positions[i]);
            EXPECT_EQ(pieces[i]->transform().rotation(), rotations[i]);
            // A piece at rest is not written by the step, so its matrix is not held to the exact
            // sums.
            if (velocities[i] != glm::vec3(0.0f) || spins[i] != glm::vec3(0.0f)) {
                EXPECT_EQ(pieces[i]->transform().localToWorld(), placed(pieces[i]->transform()));
            }
        }
        // From round 14 on the watched piece moves in every step and must report it exactly once
        // each time.
        EXPECT_EQ(listener.told - toldBefore, round >= 14 ? 1 : 0);
    }
    // The counter lives on this test's stack while the piece stays in the fixture's world, so it
    // has to be taken off first.
    pieces[0]->transform().removeWatcher(listener, 0);
}

// A body that stops flying, for whatever reason, is moved once in the step that follows, on
// its own or in flight again, and so is every other piece.
TEST_F(RigidbodyMotion, ABodyThatStopsFlyingIsMovedOnceInTheNextStep) {
    physics.setGravity({0.0f, -10.0f, 0.0f});
    // The actions are plain function pointers, so they cannot capture the fixture and receive the
    // scene as an argument.
    struct Case {
        const char* name;
        void (*act)(PhysicsScene& scene, SceneObject& piece);
    };
    const Case cases[] = {
        {"pushed",
         [](PhysicsScene&, SceneObject& p) {
             p.getComponent<Rigidbody>()->addForce({1.0f, 0.0f, 0.0f});
         }},
        {"givenACollider", [](PhysicsScene&, SceneObject& p) { p.addComponent<SphereCollider>(0.1f); }},
        {"givenAChild", [](PhysicsScene& scene, SceneObject& p) { scene.object("below", {}, &p); }},
        {"madeKinematicAndBack",
         [](PhysicsScene&, SceneObject& p) {
             // Both changes fall between two steps, so no step ever sees the body as kinematic.
             p.getComponent<Rigidbody>()->setKinematic(true);
             p.getComponent<Rigidbody>()->setKinematic(false);
         }},
        {"switchedOffWithItsSlotTaken",
         [](PhysicsScene& scene, SceneObject& p) {
             p.setActive(false);
             scene.object("next", {0.0f, 9.0f, 0.0f}, p.parent()).addComponent<Rigidbody>();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& box = object("box");
        std::vector<SceneObject*> pieces;
        // Six pieces make one full group of four and a remainder of two.
        for (int i = 0; i < 6; ++i) body(*pieces.emplace_back(&object("piece", {float(i), 0.0f, 0.0f}, &box)), true);
        step(2);
        c.act(*this, *pieces[1]);
        std::vector<Rigidbody*> bodies;
        // Collected after the action: a piece that was switched off drops out, and a new body
        // under the same box is checked with the rest.
        for (SceneObject* o : box.children())
            if (o->activeInHierarchy()) bodies.push_back(o->getComponent<Rigidbody>());
        std::vector<float> speeds, heights;
        for (Rigidbody* b : bodies) {
            // One step adds -10 / 60, about -0.167. A body moved twice would show double that, and
            // a forgotten one no change.
            speeds.push_back(b->velocity().y + -10.0f * dt);
            heights.push_back(b->transform().position().y + speeds.back() * dt);
        }
        step();
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            EXPECT_EQ(bodies[i]->velocity().y, speeds[i]) << bodies[i]->sceneObject().name();
            EXPECT_FLOAT_EQ(bodies[i]->transform().position().y, heights[i]) << bodies[i]->sceneObject().name();
        }
        box.setActive(false);
    }
}

TEST_F(RigidbodyMotion, ASlotFreedAndTakenAgainBeforeTheNextStepMovesOnlyItsNewBody) {
    physics.setGravity({0.0f, -10.0f, 0.0f});
    for (bool kinematic : {false, true}) {
        SceneObject& gone = object("gone");
        body(gone, true);
        step();
        gone.setActive(false);  // its slot is free for the next body
        SceneObject& next = object("next", {0.0f, 5.0f, 0.0f});
        Rigidbody& b = body(next, true);
        b.setKinematic(kinematic);
        step();
        SCOPED_TRACE(kinematic ? "kinematic" : "dynamic");
        // The new body must start from rest: one step gives -10 * dt of speed and a drop of 10 *
        // dt * dt, about 0.0028. Speed left over from the old body would show in both values.
        EXPECT_FLOAT_EQ(next.transform().position().y, kinematic ? 5.0f : 5.0f - 10.0f * dt * dt);
        EXPECT_FLOAT_EQ(b.velocity().y, kinematic ? 0.0f : -10.0f * dt);
        next.setActive(false);
    }
}

TEST_F(RigidbodyMotion, ABodyDroppedOnAFloorComesToRestOnItWithOneContact) {
    SceneObject& floor = object("floor", {0.0f, -0.5f, 0.0f});
    // The top of the floor lies at y 0, so the ball of radius 0.5 rests with its centre at 0.5.
    floor.addComponent<BoxCollider>(glm::vec3(10.0f, 1.0f, 10.0f));
    listen(floor);
    SceneObject& ball = object("ball", {0.0f, 2.0f, 0.0f});
    ball.addComponent<SphereCollider>(0.5f);
    Rigidbody& b = body(ball, true);
    // Fewer than the default of 6, so coming to rest must not depend on many iterations.
    b.setSolverIterations(2);
    step(180);
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(b.velocity().y, 0.0f, 0.5f);
    // The log holds each start of a contact, so a ball that lost the floor and met it again would
    // add a second entry.
    EXPECT_EQ(take(), Calls{"floor contact ball"});
}

TEST_F(RigidbodyMotion, SolverIterationsAreKeptAtLeastOne) {
    SceneObject& o = object("o");
    Rigidbody& b = body(o);
    EXPECT_EQ(b.solverIterations(), 6);
    b.setSolverIterations(1);
    EXPECT_EQ(b.solverIterations(), 1);
    b.setSolverIterations(0);
    EXPECT_EQ(b.solverIterations(), 1);
}

TEST_F(RigidbodyMotion, ABodyThatComesBackStartsAtRest) {
    SceneObject& o = object("o");
    Rigidbody& b = body(o, true);
    step(10);
    // Makes sure there is a speed to lose; otherwise the last check would prove nothing.
    ASSERT_LT(b.velocity().y, 0.0f);
    o.setActive(false);
    o.setActive(true);
    EXPECT_EQ(b.velocity(), glm::vec3(0.0f));
}

}  // namespace
}  // namespace bd
