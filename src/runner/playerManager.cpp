#include "runner/playerManager.h"

#include <algorithm>

#include "platform/anim/animator.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/physics/rigidbody_2d.h"

playerManager::PlayerState playerManager::playerState = playerManager::PlayerState::running;

playerManager::playerManager()
    : velYHash(bd::Animator::stringToHash("velY")),
      jump0Hash(bd::Animator::stringToHash("jump0")),
      doubleJumpHash(bd::Animator::stringToHash("doubleJump")),
      landedHash(bd::Animator::stringToHash("landed")) {}

void playerManager::start() {
    // The shared state stays as the last scene left it: a reload in mid-jump refuses presses
    // until the first contact.
    numberOfJumps = 0;
}

void playerManager::fixedUpdate() {
    if (!rigidBody2D) return;
    const glm::vec2 v = rigidBody2D->velocity();
    disableAccel = v.x >= steadyVel;
    // No cap: the last step may overshoot the cruising speed a little, and nothing brakes.
    if (v.x < steadyVel) rigidBody2D->setVelocity({v.x + force * world().time().fixedDeltaTime, v.y});
}

void playerManager::update() {
    if (!rigidBody2D) return;
    const glm::vec2 v = rigidBody2D->velocity();
    if (playerAnimator) playerAnimator->setFloat(velYHash, v.y);

    if (!pointerWentDown()) return;
    if (playerState == PlayerState::running) {
        fire(jump0Hash);
        playerState = PlayerState::jumping;
        ++numberOfJumps;
        // A runner already rising faster keeps its speed.
        rigidBody2D->setVelocity({v.x, std::max(v.y, jumpVelocity)});
    } else if (numberOfJumps == 1) {
        fire(doubleJumpHash);
        ++numberOfJumps;
        rigidBody2D->setVelocity({v.x, jumpVelocity});
        bd::Log::info("ATTEMP TO DOUBLE JUMP");
    } else {
        bd::Log::info("JUMP NOT ALLOWED");
    }
}

void playerManager::onCollisionEnter2D(const bd::Collision2D& /*contact*/) {
    // Anything counts, a wall brushed in mid-air as much as the ground.
    if (playerState == PlayerState::running) return;
    bd::Log::info("Caught On Jumping");
    numberOfJumps = 0;
    playerState = PlayerState::running;
    fire(landedHash);
}

bool playerManager::pointerWentDown() const {
    const bd::Input* input = world().service<bd::Input>();
    if (!input) return false;
    if (input->mouseButtonDown(0)) return true;
    return input->touchCount() > 0 && input->getTouch(0).phase == bd::TouchPhase::began;
}

void playerManager::fire(int triggerHash) {
    if (playerAnimator) playerAnimator->setTrigger(triggerHash);
}
