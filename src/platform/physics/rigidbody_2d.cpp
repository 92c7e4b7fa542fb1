#include "platform/physics/rigidbody_2d.h"

#include <algorithm>
#include <box2d/box2d.h>

#include "platform/core/world.h"
#include "platform/physics/physics_world.h"

namespace bd {
namespace {
b2BodyType toBox2D(Rigidbody2D::BodyType type) {
    switch (type) {
        case Rigidbody2D::BodyType::dynamicBody:
            return b2_dynamicBody;
        case Rigidbody2D::BodyType::kinematicBody:
            return b2_kinematicBody;
        case Rigidbody2D::BodyType::staticBody:
            return b2_staticBody;
    }
    return b2_dynamicBody;
}
}  // namespace

Rigidbody2D::Rigidbody2D(BodyType type) : type_(type) {}

void Rigidbody2D::setBodyType(BodyType type) {
    type_ = type;
    if (body_) body_->SetType(toBox2D(type));
}

glm::vec2 Rigidbody2D::velocity() const {
    if (!body_) return velocity_;
    const b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::setVelocity(const glm::vec2& velocity) {
    velocity_ = velocity;
    if (body_) body_->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
}

float Rigidbody2D::angularVelocity() const { return body_ ? body_->GetAngularVelocity() : angularVelocity_; }

void Rigidbody2D::setAngularVelocity(float velocity) {
    angularVelocity_ = velocity;
    if (body_) body_->SetAngularVelocity(velocity);
}

void Rigidbody2D::setGravityScale(float scale) {
    gravityScale_ = scale;
    if (body_) body_->SetGravityScale(scale);
}

void Rigidbody2D::setFixedRotation(bool fixed) {
    fixedRotation_ = fixed;
    if (body_) body_->SetFixedRotation(fixed);
}

void Rigidbody2D::setDrag(float drag) {
    drag_ = std::max(0.0f, drag);
    if (body_) body_->SetLinearDamping(drag_);
}

float Rigidbody2D::mass() const { return body_ ? body_->GetMass() : 0.0f; }

void Rigidbody2D::addForce(const glm::vec2& force) {
    if (body_) body_->ApplyForceToCenter(b2Vec2(force.x, force.y), true);
}

void Rigidbody2D::addImpulse(const glm::vec2& impulse) {
    if (body_) body_->ApplyLinearImpulseToCenter(b2Vec2(impulse.x, impulse.y), true);
}

void Rigidbody2D::onActivated() {
    if (physics_) return;
    if (auto* physics = world().service<PhysicsWorld>()) physics->world2D().add(*this);
}

void Rigidbody2D::onDeactivated() {
    if (physics_) physics_->remove(*this);
}

void Rigidbody2D::onDestroyed() {
    if (physics_) physics_->remove(*this);
}

}  // namespace bd
