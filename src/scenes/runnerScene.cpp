// "runner": a side-view run on flat ground in the 2D world, with one of the tower's trigger
// walls standing across the way and a camera riding beside the runner.
#include "platform/anim/animator.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "runner/playerManager.h"
#include "runner/runnerCameraScript.h"
#include "scenes/gameScenes.h"
#include "scenes/runnerTuning.h"
#include "world/wallsScript.h"

namespace scenes {
namespace {

// The scene's materials, one set shared by everything drawn here. The wall's is the only one made
// with the third argument true, and its colour has an alpha of 0.45, so what stands behind the
// pane shows through.
struct Look {
    bd::MaterialRef ground = bd::makeMaterial("runnerGround", runner::groundColor);
    bd::MaterialRef groundOther = bd::makeMaterial("runnerGroundOther", runner::groundOtherColor);
    bd::MaterialRef stripe = bd::makeMaterial("runnerStripe", runner::stripeColor);
    bd::MaterialRef runner = bd::makeMaterial("runner", runner::runnerColor);
    bd::MaterialRef wall = bd::makeMaterial("runnerWall", runner::wallColor, true);
    bd::MaterialRef post = bd::makeMaterial("runnerPost", runner::postColor);
    bd::MaterialRef sky = bd::makeMaterial("runnerSky", runner::skyColor);
};

// The set is made on the first call and kept until the program ends, so building the scene again
// reuses the same materials and the returned reference stays valid.
const Look& look() {
    static const Look l;
    return l;
}

void drawn(bd::SceneObject& object, bd::Mesh mesh, const bd::MaterialRef& material) {
    object.addComponent<bd::MeshRenderer>(mesh, material);
}

// Lays the slabs edge to edge. Each is placed by its centre, hence the half added to the index:
// slab 0 sits at -10 + 50 * 0.5 = 15 and covers -10 to 40, slab 1 sits at 65 and covers 40 to 90.
// With 40 slabs the ground ends at x = 1990.
void buildGround(bd::World& world) {
    // Half a thickness below the top, here -0.5, so the collider's upper face lies exactly at
    // groundTop.
    const float centreY = runner::groundTop - runner::groundThickness / 2.0f;
    const float length = runner::groundSlabLength * static_cast<float>(runner::groundSlabs);
    for (int i = 0; i < runner::groundSlabs; ++i) {
        bd::SceneObject& slab = world.createObject("ground" + std::to_string(i));
        const float centreX = runner::groundStartX + runner::groundSlabLength * (static_cast<float>(i) + 0.5f);
        slab.transform().setPosition({centreX, centreY, 0.0f});
        slab.addComponent<bd::Rigidbody2D>(bd::Rigidbody2D::BodyType::staticBody);
        slab.addComponent<bd::BoxCollider2D>(glm::vec2(runner::groundSlabLength, runner::groundThickness));
        // The mesh is 29 deeper than the collider. Shifting its centre down by half of that, 14.5,
        // keeps both upper faces level: the mesh then runs from y = -30 to 0.
        const float below = runner::groundDrawnThickness - runner::groundThickness;
        drawn(slab,
              {bd::MeshKind::box,
               {runner::groundSlabLength, runner::groundDrawnThickness, runner::groundDepth},
               {0.0f, -below / 2.0f, 0.0f}},
              i % 2 ? look().groundOther : look().ground);
    }
    // Only looks: no collider, so the run meets nothing new.
    for (float x = runner::groundStartX + runner::stripeEvery; x < runner::groundStartX + length;
         x += runner::stripeEvery) {
        bd::SceneObject& stripe = world.createObject("stripe");
        // Raised by half its own height, so the stripe lies on the ground instead of sinking
        // halfway into it.
        stripe.transform().setPosition({x, runner::groundTop + runner::stripeSize.y / 2.0f, 0.0f});
        drawn(stripe, {bd::MeshKind::box, runner::stripeSize}, look().stripe);
    }
    // Taken from the array itself, so heights can be added to or removed from the tuning without
    // touching the loop. With five of them, post 5 starts over at 6.0.
    constexpr int heights = sizeof(runner::postHeights) / sizeof(runner::postHeights[0]);
    int n = 0;
    for (float x = runner::groundStartX; x < runner::groundStartX + length; x += runner::postEvery, ++n) {
        const float h = runner::postHeights[n % heights];
        bd::SceneObject& post = world.createObject("post");
        // The camera looks from negative z, so a positive postZ puts the posts behind the run. At
        // z = 12 and 2 wide they still stand on the ground, which reaches back to z = 15.
        post.transform().setPosition({x, runner::groundTop + h / 2.0f, runner::postZ});
        drawn(post, {bd::MeshKind::box, {runner::postWidth, h, runner::postWidth}}, look().post);
    }
}

void buildWall(bd::World& world) {
    bd::SceneObject& root = world.createObject("wall");
    // Positions are centres: half the height above the ground gives y = 10, so the wall spans 0 to
    // 20.
    root.transform().setPosition({runner::wallX, runner::groundTop + runner::wallHeight / 2.0f, 0.0f});
    wallsScript& wall = root.addComponent<wallsScript>();
    // The same trigger volume as in the tower, standing up; the runner meets its 2D twin.
    wall.capsuleCollider = &root.addComponent<bd::CapsuleCollider>(runner::wallThickness / 2.0f, runner::wallHeight,
                                                                   bd::CapsuleCollider::Axis::y);
    wall.capsuleCollider->setTrigger(true);
    root.addComponent<bd::BoxCollider2D>(glm::vec2(runner::wallThickness, runner::wallHeight)).setTrigger(true);
    drawn(root, {bd::MeshKind::box, {runner::wallThickness, runner::wallHeight, runner::wallDepth}}, look().wall);
}

// Builds the runner and the camera that follows it, together because the camera script needs the
// runner's object as its target.
void buildRunner(bd::World& world) {
    bd::SceneObject& root = world.createObject("runner");
    root.transform().setPosition(runner::startPosition);
    bd::Rigidbody2D& body = root.addComponent<bd::Rigidbody2D>();
    // A round body would otherwise roll along the ground and turn its object with it.
    body.setFixedRotation(true);
    body.setGravityScale(runner::gravityScale);
    // No friction: the controller alone sets the pace along the ground.
    root.addComponent<bd::CircleCollider2D>(runner::radius).setFriction(0.0f);
    // The mesh takes a full size, so the radius is doubled to match the collider.
    drawn(root, {bd::MeshKind::sphere, glm::vec3(2.0f * runner::radius)}, look().runner);

    playerManager& controller = root.addComponent<playerManager>();
    // The controller keeps plain pointers to components of its own object, so they have to stay
    // where they are as more are added.
    controller.rigidBody2D = &body;
    controller.force = runner::force;
    controller.jumpVelocity = runner::jumpVelocity;
    controller.steadyVel = runner::steadyVel;
    controller.playerAnimator = &root.addComponent<bd::Animator>();

    // An object of its own, not a child of the runner: it moves only as its script tells it to.
    bd::SceneObject& camera = world.createObject("mainCamera");
    camera.transform().setRotation(bd::rotationFromEuler(runner::cameraPitch, 0.0f));
    camera.addComponent<bd::Camera>().fieldOfView = runner::cameraFieldOfView;
    runnerCameraScript& follow = camera.addComponent<runnerCameraScript>();
    follow.target = &root;
    follow.offset = runner::cameraOffset;
    // The height of the runner's centre when it stands on the ground: 0 + 0.5 = 0.5. It has to
    // change along with the radius or the ground's top.
    follow.restHeight = runner::groundTop + runner::radius;
    follow.liftShare = runner::cameraLiftShare;
    follow.liftSmoothing = runner::cameraLiftSmoothing;
}

}  // namespace

// Without a RenderSettings service only the sky is left out; the ground, the wall and the runner
// are built all the same.
void buildRunnerScene(bd::World& world) {
    if (auto* settings = world.service<bd::RenderSettings>()) settings->skybox = look().sky;
    buildGround(world);
    buildWall(world);
    buildRunner(world);
}

}  // namespace scenes
