#pragma once
// A rigid body: kinematic (it goes where its transform is put) or dynamic (forces, gravity and
// drag move it, and it writes its transform). Colliders on its object and below move with it.
// While it takes part in a physics world, the component is a handle: all of the body lives in
// the world's body store (body_store.h) under its id. Outside a world it keeps only what the
// game set on it, and is at rest.
#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/physics/body_store.h"
#include "platform/physics/force_mode.h"

namespace bd {

class PhysicsWorld;

class Rigidbody : public Component {
public:
    bool isKinematic() const;
    void setKinematic(bool kinematic);

    float mass() const;
    void setMass(float mass);
    bool useGravity() const { return traits().useGravity; }
    void setUseGravity(bool use);
    // Velocity lost per second, as a fraction: v /= 1 + drag * dt.
    float drag() const { return traits().drag; }
    void setDrag(float drag);
    float angularDrag() const { return traits().angularDrag; }
    void setAngularDrag(float drag);
    // Radians per second; keeps wild spins from running away.
    float maxAngularVelocity() const;
    void setMaxAngularVelocity(float limit);
    // Passes of the contact response over this body each step.
    int solverIterations() const { return traits().solverIterations; }
    void setSolverIterations(int iterations);

    // A kinematic body's velocity is how fast its transform moved over the last step.
    glm::vec3 velocity() const;
    void setVelocity(const glm::vec3& velocity);
    glm::vec3 angularVelocity() const;
    void setAngularVelocity(const glm::vec3& velocity);

    // Pushes do nothing to a kinematic body.
    void addForce(const glm::vec3& force, ForceMode mode = ForceMode::force);
    void addTorque(const glm::vec3& torque, ForceMode mode = ForceMode::force);
    // A push away from centre, full at the centre and falling off linearly to nothing at radius
    // (radius 0 or less: no falloff). upwardsModifier lowers the point the push seems to come
    // from, which lifts the body. Measured to the body's position.
    void addExplosionForce(float force, const glm::vec3& centre, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::force);

    // Resistance to turning, from the size of the body's colliders; torque divides by it.
    float inertia() const;

    // Its name in the physics world's body store while it takes part (else stale).
    BodyId id() const { return id_; }

private:
    friend class PhysicsWorld;

    void onActivated() final;
    void onDeactivated() final;
    void onDestroyed() final;
    BodyTraits traits() const;
    // addForce on a dynamic body in a world.
    void applyForce(const glm::vec3& force, ForceMode mode);
    void setTraits(const BodyTraits& traits);

    PhysicsWorld* physics_ = nullptr;
    BodyId id_;
    BodyTraits traits_;  // while it takes part in no world
};

}  // namespace bd
