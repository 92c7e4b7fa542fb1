/*
 * Keeps the settings of a 2D body and passes changes on to the 2D world while the body is in one.
 * Setters write the field first, then notify the world; velocity getters ask the world and use the
 * fields only when physics_ is null. Activation reaches the 2D world through the PhysicsWorld
 * service.
 */
#include "platform/physics/rigidbody_2d.h"

#include <algorithm>

#include "platform/core/world.h"
#include "platform/physics/physics_world.h"

namespace bd {

Rigidbody2D::Rigidbody2D(BodyType type) : type_(type) {}

void Rigidbody2D::setBodyType(BodyType type) {
    type_ = type;
    // The call carries no value, only the body, so type_ has to be written before it.
    if (physics_) physics_->settingsChanged(*this);
}

glm::vec2 Rigidbody2D::velocity() const { return physics_ ? physics_->velocityOf(*this) : velocity_; }

void Rigidbody2D::setVelocity(const glm::vec2& velocity) {
    // Stored even without a world, so a velocity set before activation is not lost.
    velocity_ = velocity;
    if (physics_) physics_->setVelocity(*this, velocity);
}

float Rigidbody2D::angularVelocity() const { return physics_ ? physics_->angularVelocityOf(*this) : angularVelocity_; }

void Rigidbody2D::setAngularVelocity(float velocity) {
    angularVelocity_ = velocity;
    if (physics_) physics_->setAngularVelocity(*this, velocity);
}

void Rigidbody2D::setGravityScale(float scale) {
    gravityScale_ = scale;
    if (physics_) physics_->settingsChanged(*this);
}

void Rigidbody2D::setFixedRotation(bool fixed) {
    fixedRotation_ = fixed;
    if (physics_) physics_->settingsChanged(*this);
}

void Rigidbody2D::setDrag(float drag) {
    drag_ = std::max(0.0f, drag);
    if (physics_) physics_->settingsChanged(*this);
}

float Rigidbody2D::mass() const { return physics_ ? physics_->massOf(*this) : 0.0f; }

void Rigidbody2D::addForce(const glm::vec2& force) {
    // Without a world the push is dropped, not saved for later.
    if (physics_) physics_->addForce(*this, force);
}

void Rigidbody2D::addImpulse(const glm::vec2& impulse) {
    if (physics_) physics_->addImpulse(*this, impulse);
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
