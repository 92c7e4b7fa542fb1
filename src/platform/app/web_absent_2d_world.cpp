#ifdef __EMSCRIPTEN__
// The browser build has no 2D world: Box2D has no WebAssembly build at hand, so its sources stay
// out of the web build (cmake/BoxdiveWeb.cmake) and these take their place. They keep the few
// game files that name 2D bodies linking; nothing in the browser build moves in 2D, and the one
// scene made of them (the runner) is refused there.
#include <algorithm>

#include "platform/core/scene_object.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_world_2d.h"
#include "platform/physics/rigidbody_2d.h"

// Only their names are used (empty pointers in the 2D world); nothing else defines them here.
class b2World {};
namespace bd {
class ContactRecorder2D {};
}  // namespace bd

namespace bd {

PhysicsWorld2D::PhysicsWorld2D() = default;
PhysicsWorld2D::~PhysicsWorld2D() = default;
void PhysicsWorld2D::step(float) {}
glm::vec2 PhysicsWorld2D::gravity() const { return {0.0f, -9.81f}; }
void PhysicsWorld2D::setGravity(const glm::vec2&) {}
void PhysicsWorld2D::setIterations(int velocityIterations, int positionIterations) {
    velocityIterations_ = velocityIterations;
    positionIterations_ = positionIterations;
}

Rigidbody2D::Rigidbody2D(BodyType type) : type_(type) {}
void Rigidbody2D::setBodyType(BodyType type) { type_ = type; }
glm::vec2 Rigidbody2D::velocity() const { return velocity_; }
void Rigidbody2D::setVelocity(const glm::vec2& velocity) { velocity_ = velocity; }
float Rigidbody2D::angularVelocity() const { return angularVelocity_; }
void Rigidbody2D::setAngularVelocity(float velocity) { angularVelocity_ = velocity; }
void Rigidbody2D::setGravityScale(float scale) { gravityScale_ = scale; }
void Rigidbody2D::setFixedRotation(bool fixed) { fixedRotation_ = fixed; }
void Rigidbody2D::setDrag(float drag) { drag_ = std::max(0.0f, drag); }
float Rigidbody2D::mass() const { return 0.0f; }
void Rigidbody2D::addForce(const glm::vec2&) {}
void Rigidbody2D::addImpulse(const glm::vec2&) {}
void Rigidbody2D::onActivated() {}
void Rigidbody2D::onDeactivated() {}
void Rigidbody2D::onDestroyed() {}

void Collider2D::setTrigger(bool trigger) { isTrigger_ = trigger; }
void Collider2D::setOffset(const glm::vec2& offset) { offset_ = offset; }
void Collider2D::setFriction(float friction) { friction_ = friction; }
void Collider2D::setBounciness(float bounciness) { bounciness_ = bounciness; }
void Collider2D::setDensity(float density) { density_ = density; }
int Collider2D::layer() const { return sceneObject().layer(); }
Rigidbody2D* Collider2D::attachedRigidbody() const { return nullptr; }
void Collider2D::onActivated() {}
void Collider2D::onDeactivated() {}
void Collider2D::onDestroyed() {}

BoxCollider2D::BoxCollider2D(const glm::vec2& size) : size_(size) {}
void BoxCollider2D::setSize(const glm::vec2& size) { size_ = size; }
b2Fixture* BoxCollider2D::createFixture(b2Body&, const b2FixtureDef&, const glm::vec2&, float,
                                        const glm::vec2&) const {
    return nullptr;
}

CircleCollider2D::CircleCollider2D(float radius) : radius_(radius) {}
void CircleCollider2D::setRadius(float radius) { radius_ = radius; }
b2Fixture* CircleCollider2D::createFixture(b2Body&, const b2FixtureDef&, const glm::vec2&, float,
                                           const glm::vec2&) const {
    return nullptr;
}

}  // namespace bd
#endif
