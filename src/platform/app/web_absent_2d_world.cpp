#ifdef __EMSCRIPTEN__
// The browser build has no 2D world: Box2D has no WebAssembly build at hand, so the 2D world's
// implementation stays out of the web build (cmake/BoxdiveWeb.cmake) and this empty one takes
// its place. The 2D components are the same as on the desktop; nothing here ever joins them to a
// world, and the one scene made of them (the runner) is refused.
#include "platform/physics/physics_world_2d.h"

namespace bd {

struct PhysicsWorld2D::Backend {};

PhysicsWorld2D::PhysicsWorld2D() = default;
PhysicsWorld2D::~PhysicsWorld2D() = default;
void PhysicsWorld2D::step(float) {}
void PhysicsWorld2D::setGravity(const glm::vec2& gravity) { gravity_ = gravity; }
void PhysicsWorld2D::setIterations(int velocityIterations, int positionIterations) {
    velocityIterations_ = velocityIterations;
    positionIterations_ = positionIterations;
}
// Nothing joins, so nothing is ever asked of a member.
void PhysicsWorld2D::add(Collider2D&) {}
void PhysicsWorld2D::remove(Collider2D&) {}
void PhysicsWorld2D::add(Rigidbody2D&) {}
void PhysicsWorld2D::remove(Rigidbody2D&) {}
void PhysicsWorld2D::settingsChanged(const Rigidbody2D&) {}
void PhysicsWorld2D::settingsChanged(const Collider2D&) {}
glm::vec2 PhysicsWorld2D::velocityOf(const Rigidbody2D&) const { return glm::vec2(0.0f); }
void PhysicsWorld2D::setVelocity(const Rigidbody2D&, const glm::vec2&) {}
float PhysicsWorld2D::angularVelocityOf(const Rigidbody2D&) const { return 0.0f; }
void PhysicsWorld2D::setAngularVelocity(const Rigidbody2D&, float) {}
float PhysicsWorld2D::massOf(const Rigidbody2D&) const { return 0.0f; }
void PhysicsWorld2D::addForce(const Rigidbody2D&, const glm::vec2&) {}
void PhysicsWorld2D::addImpulse(const Rigidbody2D&, const glm::vec2&) {}
Rigidbody2D* PhysicsWorld2D::bodyFor(const Collider2D&) const { return nullptr; }

}  // namespace bd
#endif
