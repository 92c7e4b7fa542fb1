#pragma once
// The side-view runner: speeds up to a cruising speed on its own, jumps on a press, may jump
// once more in the air, and any 2D contact makes it ready to jump again.
#include <glm/vec2.hpp>

#include "platform/core/component.h"

namespace bd {
class Animator;
class Rigidbody2D;
}  // namespace bd

class playerManager : public bd::Component {
public:
    enum class PlayerState { running = 0, jumping = 1, falling = 2 };

    bd::Rigidbody2D* rigidBody2D = nullptr;
    glm::vec2 startVelocity{0.0f};
    bool disableAccel = false;
    float force = 0.0f;
    float jumpVelocity = 0.0f;
    float steadyVel = 0.0f;
    bd::Animator* playerAnimator = nullptr;
    int numberOfJumps = 0;
    // One state for every runner; a scene load keeps it.
    static PlayerState playerState;

    playerManager();

    void start() override;
    void fixedUpdate() override;
    void update() override;
    void onCollisionEnter2D(const bd::Collision2D& contact) override;

private:
    // The primary button on a mouse, or the first finger on a touch screen.
    bool pointerWentDown() const;
    void fire(int triggerHash);

    const int velYHash;
    const int jump0Hash;
    const int doubleJumpHash;
    const int landedHash;
};
