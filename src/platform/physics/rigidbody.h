#pragma once
// A rigid body: kinematic (it goes where its transform is put) or dynamic (forces, gravity and
// drag move it, and it writes its transform). Colliders on its object and below move with it.
#include <cstdint>

#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/physics/force_mode.h"

namespace bd {

class PhysicsWorld;

class Rigidbody : public Component {
public:
    bool isKinematic() const { return kinematic_; }
    void setKinematic(bool kinematic);

    float mass() const { return mass_; }
    void setMass(float mass);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool use);
    // Velocity lost per second, as a fraction: v /= 1 + drag * dt.
    float drag() const { return drag_; }
    void setDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);
    // Radians per second; keeps wild spins from running away.
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void setMaxAngularVelocity(float limit);
    // Passes of the contact response over this body each step.
    int solverIterations() const { return solverIterations_; }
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

private:
    friend class PhysicsWorld;
    friend class FlightSet;

    void onActivated() final;
    void onDeactivated() final;
    void onDestroyed() final;
    // Out of the physics world's flight set, its state back in these fields: before anything
    // reads or changes them.
    void land();

    PhysicsWorld* physics_ = nullptr;
    std::uint32_t slot_ = 0;
    std::uint32_t flight_ = 0xffffffffu;  // its place in the flight set while it flies

    bool kinematic_ = false;
    bool useGravity_ = true;
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    float maxAngularVelocity_ = 7.0f;
    int solverIterations_ = 6;

    glm::vec3 velocity_{0.0f};
    glm::vec3 angularVelocity_{0.0f};
    glm::vec3 force_{0.0f};  // this step's force, as an acceleration times mass
    glm::vec3 torque_{0.0f};
    glm::vec3 lastPosition_{0.0f};
};

}  // namespace bd
