// Renderers on bodies in flight are judged in the body store's lanes, not through their
// transforms: each must be seen exactly when its bounds, through its transform's matrix, lie
// in the view, and told once when it leaves, whatever happens to it on the way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/screen.h"
#include "platform/core/world.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/placed_bounds.h"
#include "platform/render/visibility_system.h"

namespace {

// Sits beside the renderers on a piece and counts calls for the whole object, so on a piece with
// two renderers the departures of both add up in told.
struct InvisibleCounter : bd::Component {
    int told = 0;
    void onBecameInvisible() override { ++told; }
};

class FlyingPieces : public ::testing::Test {
protected:
    FlyingPieces() {
        world.provide<bd::Screen>(&screen);
        world.provide<bd::VisibilitySystem>(&visibility);
        world.provide<bd::PhysicsWorld>(&physics);
        camera = &world.createObject("camera").addComponent<bd::Camera>();
    }
    static constexpr float dt = 1.0f / 60.0f;
    bd::Screen screen;
    bd::PhysicsWorld physics;
    bd::VisibilitySystem visibility;
    // Declared after the services, so it is destroyed before them and its objects never outlive
    // the screen, physics or visibility system they were given.
    bd::World world;
    bd::Camera* camera = nullptr;
};

TEST_F(FlyingPieces, AreSeenAsTheirMatricesSayAndToldOnceWhenTheyLeave) {
    struct Piece {
        const char* name;
        glm::vec3 velocity, spin;
        // Frames count from 0, so -1 matches none and the null act beside it is never called.
        int actAt;  // the frame something else happens to it, or -1
        void (*act)(bd::SceneObject& piece);
    };
    // Each piece starts 10 units ahead of the camera and has 90 steps, 1.5 seconds, to show its
    // case. At 9 units a second goesBehind needs about 67 steps to reach the camera's plane.
    // staysInView only spins, yet its bounds still change: a half extent of 0.25 grows to about
    // 0.35 at 45 degrees.
    const Piece pieces[] = {
        {"fallsOut", {0.0f, -6.0f, 0.0f}, {1.0f, 2.0f, 0.5f}, -1, nullptr},
        {"goesBehind", {0.0f, 0.0f, -9.0f}, {0.0f, 3.0f, 0.0f}, -1, nullptr},
        {"staysInView", {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 4.0f}, -1, nullptr},
        {"shrinks",
         {2.0f, 0.0f, 0.0f},
         {0.5f, 0.0f, 0.0f},
         12,
         [](bd::SceneObject& p) {
             bd::MeshRenderer& r = *p.getComponent<bd::MeshRenderer>();
             bd::Mesh small = r.mesh();
             // The side goes from 0.5 to 0.125 in mid flight, so bounds kept from the old mesh
             // would give a wrong verdict near the view's edge.
             small.size *= 0.25f;
             r.setMesh(small);
         }},
        {"putBackInView",
         {-7.0f, 0.0f, 0.0f},
         {},
         30,
         [](bd::SceneObject& p) {
             p.transform().setPosition({0.0f, 0.0f, 10.0f});
         }},
        {"landsForGood",
         {0.0f, 5.0f, 0.0f},
         {2.0f, 0.0f, 0.0f},
         20,
         [](bd::SceneObject& p) { p.getComponent<bd::Rigidbody>()->setEnabled(false); }},
    };
    bd::SceneObject& box = world.createObject("box");
    box.transform().setPosition({0.0f, 0.0f, 10.0f});
    std::vector<bd::SceneObject*> objects;
    std::vector<InvisibleCounter*> counters;
    for (const Piece& p : pieces) {
        bd::SceneObject& o = world.createObject(p.name, &box);
        o.addComponent<bd::MeshRenderer>(bd::Mesh{bd::MeshKind::box, glm::vec3(0.5f)}, nullptr);
        counters.push_back(&o.addComponent<InvisibleCounter>());
        bd::Rigidbody& body = o.addComponent<bd::Rigidbody>();
        // Without gravity the paths follow from the velocities in the table alone.
        body.setUseGravity(false);
        body.setVelocity(p.velocity);
        body.setAngularVelocity(p.spin);
        objects.push_back(&o);
    }
    // A second renderer on a piece in flight, bigger: judged by its own box, not the first's.
    bd::MeshRenderer& second =
        objects[0]->addComponent<bd::MeshRenderer>(bd::Mesh{bd::MeshKind::box, glm::vec3(3.0f)}, nullptr);
    bool secondSeen = false;
    int secondLeft = 0;
    std::vector<bool> wasSeen(objects.size(), false);
    std::vector<int> left(objects.size(), 0);
    for (int frame = 0; frame < 90; ++frame) {
        physics.step(dt);
        // Acts come after the physics step and before the visibility pass, so the pass must take
        // in the change in the same frame.
        for (std::size_t i = 0; i < objects.size(); ++i)
            if (pieces[i].actAt == frame) pieces[i].act(*objects[i]);
        visibility.update();
        for (std::size_t i = 0; i < objects.size(); ++i) {
            SCOPED_TRACE(std::string(pieces[i].name) + ", frame " + std::to_string(frame));
            const bd::MeshRenderer& r = *objects[i]->getComponent<bd::MeshRenderer>();
            glm::vec3 min, max;
            // The expected verdict is worked out afresh from the matrix and the mesh, after the
            // pass and with nothing moved since, so both sides judge the same pose.
            bd::placedBounds(objects[i]->transform().localToWorld(), r.mesh(), min, max);
            const bool seen = bd::Camera::inside(camera->frustum(), min, max);
            EXPECT_EQ(r.isVisible(), seen);
            // Only a change from seen to unseen counts as leaving; wasSeen starts false, so a
            // piece not yet seen has nothing to leave.
            if (wasSeen[i] && !seen) ++left[i];
            wasSeen[i] = seen;
            // Piece 0 carries two renderers that share one counter, so its total is compared after
            // the loop, with the second's departures added.
            if (i != 0) {
                EXPECT_EQ(counters[i]->told, left[i]);
            }
        }
        {
            glm::vec3 min, max;
            bd::placedBounds(objects[0]->transform().localToWorld(), second.mesh(), min, max);
            const bool seen = bd::Camera::inside(camera->frustum(), min, max);
            EXPECT_EQ(second.isVisible(), seen) << "second renderer, frame " << frame;
            if (secondSeen && !seen) ++secondLeft;
            secondSeen = seen;
        }
        // Frame 5 comes before the earliest act, at frame 12, so no piece has been disturbed yet.
        if (frame == 5) {
            for (std::size_t i = 0; i < objects.size(); ++i)
                EXPECT_TRUE(objects[i]->transform().homed()) << pieces[i].name;  // they do fly
        }
    }
    EXPECT_EQ(counters[0]->told, left[0] + secondLeft);  // told by either renderer
    EXPECT_EQ(left[0], 1);                               // fell out
    EXPECT_EQ(left[1], 1);                               // went behind
    EXPECT_EQ(left[2], 0);
    EXPECT_TRUE(objects[2]->getComponent<bd::MeshRenderer>()->isVisible());
}

}  // namespace
