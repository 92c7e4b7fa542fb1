/*
 * Holds the state of one simulated 3D body and turns pushes and setters into velocity changes, or
 * into force and torque gathered for the step. While a body flies, the flight set holds its
 * motion, so the pushes and the setters of motion, mass and drag call land() before they write to
 * the fields. The two velocity getters read the flight set instead and leave the body flying.
 * Activation enters the body into the PhysicsWorld service; deactivation and destruction take it
 * out.
 */
#include "platform/physics/rigidbody.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <vector>

#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"

namespace bd {
namespace {
// Below this a mass would turn any push into an absurd speed.
constexpr float minMass = 1e-4f;
}  // namespace

void Rigidbody::land() {
    if (flight_ != FlightSet::none && physics_) physics_->land(*this);
}

glm::vec3 Rigidbody::velocity() const {
    return flight_ != FlightSet::none && physics_ ? physics_->flights_.velocity(flight_) : velocity_;
}

glm::vec3 Rigidbody::angularVelocity() const {
    return flight_ != FlightSet::none && physics_ ? physics_->flights_.angularVelocity(flight_) : angularVelocity_;
}

void Rigidbody::setUseGravity(bool use) {
    land();
    useGravity_ = use;
}

void Rigidbody::setKinematic(bool kinematic) {
    // Returning here keeps a repeated call from wiping the velocity and the forces gathered so
    // far.
    if (kinematic_ == kinematic) return;
    land();
    kinematic_ = kinematic;
    velocity_ = glm::vec3(0.0f);
    angularVelocity_ = glm::vec3(0.0f);
    force_ = torque_ = glm::vec3(0.0f);
    lastPosition_ = transform().position();
    if (physics_) physics_->kinematicChanged(*this);
}

void Rigidbody::setMass(float mass) {
    land();
    // The floor also keeps the division by mass_ in addForce finite for a mass of zero or less.
    mass_ = std::max(minMass, mass);
}
void Rigidbody::setDrag(float drag) {
    land();
    drag_ = std::max(0.0f, drag);
}
void Rigidbody::setAngularDrag(float drag) {
    land();
    angularDrag_ = std::max(0.0f, drag);
}
void Rigidbody::setMaxAngularVelocity(float limit) {
    land();
    maxAngularVelocity_ = std::max(0.0f, limit);
}
// Zero and negative counts become one pass. Unlike the setters above, this leaves a flying body in
// flight.
void Rigidbody::setSolverIterations(int iterations) { solverIterations_ = std::max(1, iterations); }

void Rigidbody::setVelocity(const glm::vec3& velocity) {
    land();
    if (!kinematic_) velocity_ = velocity;
}

void Rigidbody::setAngularVelocity(const glm::vec3& velocity) {
    land();
    if (!kinematic_) angularVelocity_ = velocity;
}

void Rigidbody::addForce(const glm::vec3& force, ForceMode mode) {
    if (kinematic_) return;
    land();
    // Two modes add up in force_, the other two change the velocity at once. With mass 2, a push
    // of 6 adds 6 (force) or 12 (acceleration) to force_, or 3 (impulse) or 6 (velocityChange) to
    // velocity_.
    switch (mode) {
        case ForceMode::force: force_ += force; break;
        case ForceMode::acceleration: force_ += force * mass_; break;
        case ForceMode::impulse: velocity_ += force / mass_; break;
        case ForceMode::velocityChange: velocity_ += force; break;
    }
}

void Rigidbody::addTorque(const glm::vec3& torque, ForceMode mode) {
    if (kinematic_) return;
    land();
    switch (mode) {
        case ForceMode::force: torque_ += torque; break;
        case ForceMode::acceleration: torque_ += torque * inertia(); break;
        case ForceMode::impulse: angularVelocity_ += torque / inertia(); break;
        case ForceMode::velocityChange: angularVelocity_ += torque; break;
    }
    // The cap acts on the velocity as it stands now; torque gathered in torque_ is not limited
    // here. With a limit of 7 a spin of 14 is halved and keeps its axis. A spin of zero never
    // passes the test, so nothing divides by zero.
    const float spin = glm::length(angularVelocity_);
    if (spin > maxAngularVelocity_) angularVelocity_ *= maxAngularVelocity_ / spin;
}

void Rigidbody::addExplosionForce(float force, const glm::vec3& centre, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (kinematic_) return;
    const glm::vec3 position = transform().position();
    const float distance = glm::length(position - centre);
    if (radius > 0.0f && distance >= radius) return;
    // Strength is measured from the true centre, direction from the lowered one. At distance 4
    // with radius 10 the push keeps 0.6 of its force, whatever upwardsModifier is.
    const float falloff = radius > 0.0f ? 1.0f - distance / radius : 1.0f;
    const glm::vec3 away = position - (centre - glm::vec3(0.0f, upwardsModifier, 0.0f));
    const float awayLength = glm::length(away);
    // A body sitting on the lowered centre has no direction away from it, so it is pushed straight
    // up.
    const glm::vec3 direction = awayLength > 1e-6f ? away / awayLength : glm::vec3(0.0f, 1.0f, 0.0f);
    addForce(direction * (force * falloff), mode);
}

float Rigidbody::inertia() const {
    // A box around the colliders that move with this body stands in for its shape. In the
    // physics world those are among the colliders it holds below the body, found without
    // looking at every component of the subtree.
    std::vector<Collider*> found;
    if (!physics_) sceneObject().getComponentsInChildren<Collider>(found);
    const std::vector<Collider*>& colliders = physics_ ? physics_->collidersBelow(transform()) : found;
    bool any = false;
    Aabb around;
    for (Collider* c : colliders) {
        // Colliders attached to another body further down the subtree turn with that body and must
        // not add to this one.
        if (!c->isActiveAndEnabled() || c->attachedRigidbody() != this) continue;
        const Aabb b = c->bounds();
        // The first box is taken as it is, so the default Aabb never enters the union.
        around = any ? around.merged(b) : b;
        any = true;
    }
    // Without colliders: a ball of radius 0.5.
    if (!any) return 0.1f * mass_;
    // For a solid box this is the mean of its moments about the three axes: a unit cube of mass 6
    // gives 6 * 3 / 18 = 1. The floor keeps addTorque from dividing by zero when the bounds have
    // no size.
    const glm::vec3 e = around.max - around.min;
    return std::max(1e-4f, mass_ * glm::dot(e, e) / 18.0f);
}

void Rigidbody::onActivated() {
    // A body already in a world keeps its motion and is not added twice.
    if (physics_) return;
    // A body that comes back starts at rest where it now stands.
    velocity_ = angularVelocity_ = force_ = torque_ = glm::vec3(0.0f);
    lastPosition_ = transform().position();
    if (auto* physics = world().service<PhysicsWorld>()) physics->add(*this);
}

void Rigidbody::onDeactivated() {
    if (physics_) physics_->remove(*this);
}

void Rigidbody::onDestroyed() {
    if (physics_) physics_->remove(*this);
}

}  // namespace bd
