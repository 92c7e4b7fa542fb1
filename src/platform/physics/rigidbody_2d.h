#pragma once
// A 2D rigid body. Dynamic bodies are moved by the 2D world and write their x, y and
// turn into the transform; kinematic ones move by their velocity; static ones stay put. Moving
// the transform by hand puts any of them there.
#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/component.h"

namespace bd {

class PhysicsWorld2D;

class Rigidbody2D : public Component {
public:
    enum class BodyType { dynamicBody, kinematicBody, staticBody };

    explicit Rigidbody2D(BodyType type = BodyType::dynamicBody);

    BodyType bodyType() const { return type_; }
    void setBodyType(BodyType type);

    glm::vec2 velocity() const;
    void setVelocity(const glm::vec2& velocity);
    // Radians per second, counter-clockwise.
    float angularVelocity() const;
    void setAngularVelocity(float velocity);
    float gravityScale() const { return gravityScale_; }
    void setGravityScale(float scale);
    bool fixedRotation() const { return fixedRotation_; }
    void setFixedRotation(bool fixed);
    float drag() const { return drag_; }
    void setDrag(float drag);
    // From the colliders' density and area; 0 until the body is in the world.
    float mass() const;

    void addForce(const glm::vec2& force);
    void addImpulse(const glm::vec2& impulse);

private:
    friend class PhysicsWorld2D;

    void onActivated() final;
    void onDeactivated() final;
    void onDestroyed() final;

    BodyType type_;
    glm::vec2 velocity_{0.0f};  // kept while the body is out of the world
    float angularVelocity_ = 0.0f;
    float gravityScale_ = 1.0f;
    bool fixedRotation_ = false;
    float drag_ = 0.0f;

    PhysicsWorld2D* physics_ = nullptr;
    std::uint32_t slot_ = 0;    // its place among the 2D world's bodies
    glm::vec3 lastPose_{0.0f};  // x, y, turn of the transform when last synced
    float bodyAngle_ = 0.0f;
};

}  // namespace bd
