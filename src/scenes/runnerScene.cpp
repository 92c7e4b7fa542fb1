// "runner": a side-view run on flat ground in the 2D world, with one of the tower's trigger
// walls standing across the way and a camera riding beside the runner.
#include "platform/anim/animator.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/camera.h"
#include "runner/playerManager.h"
#include "scenes/gameScenes.h"
#include "scenes/runnerTuning.h"
#include "world/wallsScript.h"

namespace scenes {
namespace {

void buildGround(bd::World& world) {
    const float centreY = runner::groundTop - runner::groundThickness / 2.0f;
    for (int i = 0; i < runner::groundSlabs; ++i) {
        bd::SceneObject& slab = world.createObject("ground" + std::to_string(i));
        const float centreX = runner::groundStartX + runner::groundSlabLength * (static_cast<float>(i) + 0.5f);
        slab.transform().setPosition({centreX, centreY, 0.0f});
        slab.addComponent<bd::Rigidbody2D>(bd::Rigidbody2D::BodyType::staticBody);
        slab.addComponent<bd::BoxCollider2D>(glm::vec2(runner::groundSlabLength, runner::groundThickness));
    }
}

void buildWall(bd::World& world) {
    bd::SceneObject& root = world.createObject("wall");
    root.transform().setPosition({runner::wallX, runner::groundTop + runner::wallHeight / 2.0f, 0.0f});
    wallsScript& wall = root.addComponent<wallsScript>();
    // The same trigger volume as in the tower, standing up; the runner meets its 2D twin.
    wall.capsuleCollider = &root.addComponent<bd::CapsuleCollider>(runner::wallThickness / 2.0f, runner::wallHeight,
                                                                   bd::CapsuleCollider::Axis::y);
    wall.capsuleCollider->setTrigger(true);
    root.addComponent<bd::BoxCollider2D>(glm::vec2(runner::wallThickness, runner::wallHeight)).setTrigger(true);
}

void buildRunner(bd::World& world) {
    bd::SceneObject& root = world.createObject("runner");
    root.transform().setPosition(runner::startPosition);
    bd::Rigidbody2D& body = root.addComponent<bd::Rigidbody2D>();
    body.setFixedRotation(true);
    body.setGravityScale(runner::gravityScale);
    // No friction: the controller alone sets the pace along the ground.
    root.addComponent<bd::CircleCollider2D>(runner::radius).setFriction(0.0f);

    playerManager& controller = root.addComponent<playerManager>();
    controller.rigidBody2D = &body;
    controller.force = runner::force;
    controller.jumpVelocity = runner::jumpVelocity;
    controller.steadyVel = runner::steadyVel;
    controller.playerAnimator = &root.addComponent<bd::Animator>();

    bd::SceneObject& camera = world.createObject("mainCamera", &root);
    camera.transform().setLocalPosition(runner::cameraOffset);
    camera.addComponent<bd::Camera>().fieldOfView = runner::cameraFieldOfView;
}

}  // namespace

void buildRunnerScene(bd::World& world) {
    buildGround(world);
    buildWall(world);
    buildRunner(world);
}

}  // namespace scenes
