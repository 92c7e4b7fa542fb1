/*
 * Serves everything the game asks of a 3D body, and physics_ decides from where: when it is set,
 * reads and writes go to the world's body store under id_; when it is null, settings stay in
 * traits_ and motion reads as zero. Most setters copy the whole trait set, change one field and
 * hand it back through setTraits. Pushes go to the store as force or torque, or change the
 * velocity at once. Activation joins the world; deactivation and destruction leave it.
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

BodyTraits Rigidbody::traits() const { return physics_ ? physics_->bodies_.traits(id_) : traits_; }

// The id is checked before its index is used, so a body in a world whose id has gone stale reads
// as dynamic.
bool Rigidbody::isKinematic() const {
    return physics_ ? physics_->bodies_.valid(id_) && physics_->bodies_.kinematic(id_.index) : traits_.kinematic;
}
float Rigidbody::mass() const { return physics_ ? physics_->bodies_.mass(id_) : traits_.mass; }
float Rigidbody::maxAngularVelocity() const {
    return physics_ ? physics_->bodies_.maxAngularVelocity(id_) : traits_.maxAngularVelocity;
}

void Rigidbody::setTraits(const BodyTraits& traits) {
    if (physics_)
        physics_->bodies_.setTraits(id_, traits);
    else
        traits_ = traits;
}

glm::vec3 Rigidbody::velocity() const { return physics_ ? physics_->bodies_.velocity(id_) : glm::vec3(0.0f); }

glm::vec3 Rigidbody::angularVelocity() const {
    return physics_ ? physics_->bodies_.angularVelocity(id_) : glm::vec3(0.0f);
}

void Rigidbody::setUseGravity(bool use) {
    BodyTraits t = traits();
    t.useGravity = use;
    setTraits(t);
}

void Rigidbody::setKinematic(bool kinematic) {
    if (isKinematic() == kinematic) return;
    if (!physics_) {
        traits_.kinematic = kinematic;
        return;
    }
    physics_->setKinematic(*this, kinematic);
}

void Rigidbody::setMass(float mass) {
    BodyTraits t = traits();
    // A NaN becomes minMass as well, because std::max returns its first argument when the
    // comparison fails. The order of the two arguments therefore matters.
    t.mass = std::max(minMass, mass);
    setTraits(t);
}
void Rigidbody::setDrag(float drag) {
    BodyTraits t = traits();
    t.drag = std::max(0.0f, drag);
    setTraits(t);
}
void Rigidbody::setAngularDrag(float drag) {
    BodyTraits t = traits();
    t.angularDrag = std::max(0.0f, drag);
    setTraits(t);
}
void Rigidbody::setMaxAngularVelocity(float limit) {
    BodyTraits t = traits();
    t.maxAngularVelocity = std::max(0.0f, limit);
    setTraits(t);
}
void Rigidbody::setSolverIterations(int iterations) {
    BodyTraits t = traits();
    t.solverIterations = std::max(1, iterations);
    setTraits(t);
}

// Outside a world the value is dropped, not kept for later: nothing here holds a velocity for such
// a body.
void Rigidbody::setVelocity(const glm::vec3& velocity) {
    if (physics_ && !isKinematic()) physics_->bodies_.setVelocity(id_, velocity);
}

void Rigidbody::setAngularVelocity(const glm::vec3& velocity) {
    if (physics_ && !isKinematic()) physics_->bodies_.setAngularVelocity(id_, velocity);
}

void Rigidbody::addForce(const glm::vec3& force, ForceMode mode) {
    if (physics_ && !isKinematic()) applyForce(force, mode);
}

// Callers have already checked physics_ and the kinematic flag. Force and acceleration reach the
// store as a force, the latter scaled by mass; the other two change the velocity now: an impulse
// of 10 on a mass of 2 adds 5, a velocityChange of 10 adds 10.
void Rigidbody::applyForce(const glm::vec3& force, ForceMode mode) {
    BodyStore& store = physics_->bodies_;
    switch (mode) {
        case ForceMode::force: store.push(id_, force); break;
        case ForceMode::acceleration: store.push(id_, force * mass()); break;
        case ForceMode::impulse: store.setVelocity(id_, store.velocity(id_) + force / mass()); break;
        case ForceMode::velocityChange: store.setVelocity(id_, store.velocity(id_) + force); break;
    }
}

void Rigidbody::addTorque(const glm::vec3& torque, ForceMode mode) {
    if (!physics_ || isKinematic()) return;
    BodyStore& store = physics_->bodies_;
    // A turn given at once: the body's lanes looked up once.
    if (mode == ForceMode::impulse) return store.spinBy(id_, torque / inertia());
    if (mode == ForceMode::velocityChange) return store.spinBy(id_, torque);
    glm::vec3 w = store.angularVelocity(id_);
    switch (mode) {
        case ForceMode::force: store.twist(id_, torque); break;
        case ForceMode::acceleration: store.twist(id_, torque * inertia()); break;
        case ForceMode::impulse: w += torque / inertia(); break;
        case ForceMode::velocityChange: w += torque; break;
    }
    const float spin = glm::length(w);
    const float limit = maxAngularVelocity();
    // Scaling the whole vector keeps the axis of the spin: 10 against a limit of 7 is multiplied
    // by 0.7.
    if (spin > limit) w *= limit / spin;
    store.setAngularVelocity(id_, w);
}

void Rigidbody::addExplosionForce(float force, const glm::vec3& centre, float radius, float upwardsModifier,
                                  ForceMode mode) {
    // Outside a world nothing is pushed, and a kinematic body takes no push.
    if (!physics_ || isKinematic()) return;
    const glm::vec3 position = transform().position();
    const float distance = glm::length(position - centre);
    if (radius > 0.0f && distance >= radius) return;
    // The return above leaves distance below radius, so the factor stays above 0: at distance 4 of
    // radius 10 it is 0.6.
    const float falloff = radius > 0.0f ? 1.0f - distance / radius : 1.0f;
    // Only the direction uses the lowered point; strength comes from the distance to the real
    // centre. A body 4 to the side, with a modifier of 2, is pushed along (4, 2, 0).
    const glm::vec3 away = position - (centre - glm::vec3(0.0f, upwardsModifier, 0.0f));
    const float awayLength = glm::length(away);
    const glm::vec3 direction = awayLength > 1e-6f ? away / awayLength : glm::vec3(0.0f, 1.0f, 0.0f);
    applyForce(direction * (force * falloff), mode);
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
        if (!c->isActiveAndEnabled() || c->attachedRigidbody() != this) continue;
        const Aabb b = c->bounds();
        // The first box replaces the default Aabb, so that the default's own extent never counts.
        around = any ? around.merged(b) : b;
        any = true;
    }
    const float m = mass();
    // Without colliders: a ball of radius 0.5.
    if (!any) return 0.1f * m;
    const glm::vec3 e = around.max - around.min;
    // The mean of a solid box's three moments: a unit cube of mass 6 gives 6 * 3 / 18 = 1. The
    // floor keeps addTorque from dividing by zero when the colliders have no extent.
    return std::max(1e-4f, m * glm::dot(e, e) / 18.0f);
}

void Rigidbody::onActivated() {
    if (physics_) return;
    // A body that comes back starts at rest where it now stands.
    if (auto* physics = world().service<PhysicsWorld>()) physics->add(*this);
}

void Rigidbody::onDeactivated() {
    if (physics_) physics_->remove(*this);
}

// The check of physics_ makes this do nothing for a body that has already left.
void Rigidbody::onDestroyed() {
    if (physics_) physics_->remove(*this);
}

}  // namespace bd
