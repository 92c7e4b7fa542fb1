#pragma once
// The 2D world, on Box2D: rigid bodies and colliders in the x-y plane of their objects. It steps
// with the 3D world; before a step, transforms that were moved are pushed into their bodies,
// after it, moving bodies write their x, y and turn back, and new contacts are delivered.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/physics/pending_contact_2d.h"

class b2World;
class b2Body;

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

    glm::vec2 gravity() const;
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

    Rigidbody2D* bodyFor(const Collider2D& collider) const;
    void build(Collider2D& collider);
    void dropFixture(Collider2D& collider);
    void pushTransforms();
    void pullTransforms();
    void deliver();
    bool alive(const Collider2D* collider, std::uint32_t contactId) const;

    std::unique_ptr<b2World> world_;
    std::unique_ptr<ContactRecorder2D> recorder_;
    std::vector<Collider2D*> colliders_;
    std::vector<Rigidbody2D*> bodies_;
    std::vector<PendingContact2D> pending_;
    std::uint32_t nextContactId_ = 0;
    int velocityIterations_ = 8;
    int positionIterations_ = 3;
};

}  // namespace bd
