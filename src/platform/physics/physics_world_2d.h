#pragma once
// The 2D world: rigid bodies and colliders in the x-y plane of their objects. It steps with the
// 3D world; before a step, transforms that were moved are pushed into their bodies, after it,
// moving bodies write their x, y and turn back, and new contacts are delivered.
//
// Box2D does the solving, and only this world's implementation knows it: the 2D components hold
// their place among the world's members, and what Box2D made for each stays in the backend.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/physics/pending_contact_2d.h"

namespace bd {

class Collider2D;
class Rigidbody2D;
class ContactRecorder2D;

class PhysicsWorld2D {
public:
    PhysicsWorld2D();
    ~PhysicsWorld2D();
    PhysicsWorld2D(const PhysicsWorld2D&) = delete;
    PhysicsWorld2D& operator=(const PhysicsWorld2D&) = delete;

    void step(float dt);

    glm::vec2 gravity() const { return gravity_; }
    void setGravity(const glm::vec2& gravity);
    void setIterations(int velocityIterations, int positionIterations);

    std::size_t colliderCount() const { return colliders_.size(); }
    std::size_t bodyCount() const { return bodies_.size(); }

private:
    friend class Collider2D;
    friend class Rigidbody2D;
    friend class ContactRecorder2D;

    void add(Collider2D& collider);
    void remove(Collider2D& collider);
    void add(Rigidbody2D& body);
    void remove(Rigidbody2D& body);

    // What the components change or ask of their Box2D side while in the world.
    void settingsChanged(const Rigidbody2D& body);
    void settingsChanged(const Collider2D& collider);
    glm::vec2 velocityOf(const Rigidbody2D& body) const;
    void setVelocity(const Rigidbody2D& body, const glm::vec2& velocity);
    float angularVelocityOf(const Rigidbody2D& body) const;
    void setAngularVelocity(const Rigidbody2D& body, float velocity);
    float massOf(const Rigidbody2D& body) const;
    void addForce(const Rigidbody2D& body, const glm::vec2& force);
    void addImpulse(const Rigidbody2D& body, const glm::vec2& impulse);

    Rigidbody2D* bodyFor(const Collider2D& collider) const;
    void build(Collider2D& collider);
    void dropFixture(Collider2D& collider);
    void pushTransforms();
    void pullTransforms();
    void deliver();
    bool alive(const Collider2D* collider, std::uint32_t contactId) const;
    // Takes the member out and renumbers the slots after it, keeping the order they joined in.
    template <class T>
    static void eraseSlot(std::vector<T*>& members, std::uint32_t slot);

    // The Box2D world, and beside each member what it made for it: made when the first member
    // joins, so that a scene with no 2D world pays nothing for it (its solver's stack alone
    // is a hundred kilobytes).
    struct Backend;
    std::unique_ptr<Backend> backend_;
    Backend& backend();
    glm::vec2 gravity_{0.0f, -9.81f};
    std::vector<Collider2D*> colliders_;  // in the order they joined; a collider's slot is its place
    std::vector<Rigidbody2D*> bodies_;    // the same for bodies
    std::vector<PendingContact2D> pending_;
    std::uint32_t nextContactId_ = 0;
    int velocityIterations_ = 8;
    int positionIterations_ = 3;
};

}  // namespace bd
