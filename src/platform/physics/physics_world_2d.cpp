#include "platform/physics/physics_world_2d.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <box2d/box2d.h>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/collision_2d.h"
#include "platform/physics/contact_recorder_2d.h"
#include "platform/physics/rigidbody_2d.h"

namespace bd {
namespace {

// Turn about z of a rotation: where it takes the x axis.
float turnOf(const glm::quat& rotation) {
    const glm::vec3 x = rotation * glm::vec3(1.0f, 0.0f, 0.0f);
    return std::atan2(x.y, x.x);
}

glm::vec3 poseOf(const Transform& t) {
    const glm::vec3 p = t.position();
    return {p.x, p.y, turnOf(t.rotation())};
}

glm::vec2 rotated(const glm::vec2& v, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

bool near(float a, float b) { return std::abs(a - b) <= 1e-5f * std::max(1.0f, std::abs(a) + std::abs(b)); }
bool near(const glm::vec2& a, const glm::vec2& b) { return near(a.x, b.x) && near(a.y, b.y); }

// A collider placed in the frame of the body it hangs on.
struct Placement2D {
    glm::vec2 centre;
    float angle;
    glm::vec2 scale;
};

Placement2D placeIn(const Collider2D& collider, const b2Body& body, const glm::vec2& offset) {
    const Transform& t = collider.transform();
    const glm::vec3 world = t.transformPoint(glm::vec3(offset, 0.0f));
    const b2Vec2 origin = body.GetPosition();
    const float bodyAngle = body.GetAngle();
    const glm::vec3 s = glm::abs(t.lossyScale());
    return {rotated(glm::vec2(world.x - origin.x, world.y - origin.y), -bodyAngle), turnOf(t.rotation()) - bodyAngle,
            {s.x, s.y}};
}

template <class F>
void sendToComponents(SceneObject& object, F&& hook) {
    for (std::size_t i = 0; i < object.components().size(); ++i) {
        if (!object.activeInHierarchy()) return;
        hook(*object.components()[i]);
    }
}

std::array<SceneObject*, 2> recipientsOf(Collider2D& collider, Rigidbody2D* body) {
    SceneObject* own = &collider.sceneObject();
    SceneObject* bodyObject = body ? &body->sceneObject() : nullptr;
    return {own, bodyObject != own ? bodyObject : nullptr};
}

}  // namespace

PhysicsWorld2D::PhysicsWorld2D()
    : world_(std::make_unique<b2World>(b2Vec2(0.0f, -9.81f))), recorder_(std::make_unique<ContactRecorder2D>(*this)) {
    world_->SetContactListener(recorder_.get());
}

PhysicsWorld2D::~PhysicsWorld2D() {
    // The Box2D world takes every body and fixture with it.
    for (Collider2D* c : colliders_) {
        c->physics_ = nullptr;
        c->fixture_ = nullptr;
        c->ownBody_ = nullptr;
        c->body_ = nullptr;
    }
    for (Rigidbody2D* b : bodies_) {
        b->physics_ = nullptr;
        b->body_ = nullptr;
    }
    world_->SetContactListener(nullptr);
}

glm::vec2 PhysicsWorld2D::gravity() const {
    const b2Vec2 g = world_->GetGravity();
    return {g.x, g.y};
}

void PhysicsWorld2D::setGravity(const glm::vec2& gravity) { world_->SetGravity(b2Vec2(gravity.x, gravity.y)); }

void PhysicsWorld2D::setIterations(int velocityIterations, int positionIterations) {
    velocityIterations_ = std::max(1, velocityIterations);
    positionIterations_ = std::max(1, positionIterations);
}

// --- membership

void PhysicsWorld2D::add(Collider2D& collider) {
    colliders_.push_back(&collider);
    collider.physics_ = this;
    collider.contactId_ = ++nextContactId_;
    collider.body_ = nullptr;
    build(collider);
}

void PhysicsWorld2D::remove(Collider2D& collider) {
    dropFixture(collider);
    std::erase(colliders_, &collider);
    collider.physics_ = nullptr;
    collider.body_ = nullptr;
    collider.dirty_ = true;
}

void PhysicsWorld2D::add(Rigidbody2D& body) {
    const glm::vec3 pose = poseOf(body.transform());
    b2BodyDef def;
    switch (body.type_) {
        case Rigidbody2D::BodyType::dynamicBody:
            def.type = b2_dynamicBody;
            break;
        case Rigidbody2D::BodyType::kinematicBody:
            def.type = b2_kinematicBody;
            break;
        case Rigidbody2D::BodyType::staticBody:
            def.type = b2_staticBody;
            break;
    }
    def.position.Set(pose.x, pose.y);
    def.angle = pose.z;
    def.linearVelocity.Set(body.velocity_.x, body.velocity_.y);
    def.angularVelocity = body.angularVelocity_;
    def.gravityScale = body.gravityScale_;
    def.fixedRotation = body.fixedRotation_;
    def.linearDamping = body.drag_;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&body);
    body.body_ = world_->CreateBody(&def);
    body.physics_ = this;
    body.lastPose_ = pose;
    body.bodyAngle_ = pose.z;
    bodies_.push_back(&body);
    // Colliders below may have stood on their own until now.
    for (Collider2D* c : colliders_)
        if (bodyFor(*c) != c->body_) c->dirty_ = true;
}

void PhysicsWorld2D::remove(Rigidbody2D& body) {
    const b2Vec2 v = body.body_->GetLinearVelocity();
    body.velocity_ = {v.x, v.y};
    body.angularVelocity_ = body.body_->GetAngularVelocity();
    // The body's fixtures go with it; their colliders find a new home at the next step.
    for (Collider2D* c : colliders_)
        if (c->body_ == &body) {
            c->fixture_ = nullptr;
            c->body_ = nullptr;
            c->dirty_ = true;
        }
    world_->DestroyBody(body.body_);
    body.body_ = nullptr;
    body.physics_ = nullptr;
    std::erase(bodies_, &body);
}

Rigidbody2D* PhysicsWorld2D::bodyFor(const Collider2D& collider) const {
    for (const SceneObject* o = &collider.sceneObject(); o; o = o->parent())
        for (const auto& component : o->components())
            if (auto* body = dynamic_cast<Rigidbody2D*>(component.get()); body && body->physics_ == this)
                return body;
    return nullptr;
}

void PhysicsWorld2D::dropFixture(Collider2D& collider) {
    if (collider.ownBody_) {
        world_->DestroyBody(collider.ownBody_);  // with its fixture
    } else if (collider.fixture_) {
        collider.fixture_->GetBody()->DestroyFixture(collider.fixture_);
    }
    collider.ownBody_ = nullptr;
    collider.fixture_ = nullptr;
}

void PhysicsWorld2D::build(Collider2D& collider) {
    dropFixture(collider);
    Rigidbody2D* body = bodyFor(collider);
    b2Body* host = body ? body->body_ : nullptr;
    if (!host) {
        const glm::vec3 pose = poseOf(collider.transform());
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position.Set(pose.x, pose.y);
        def.angle = pose.z;
        collider.ownBody_ = world_->CreateBody(&def);
        host = collider.ownBody_;
    }
    const Placement2D place = placeIn(collider, *host, collider.offset_);
    b2FixtureDef def;
    def.density = collider.density_;
    def.friction = collider.friction_;
    def.restitution = collider.bounciness_;
    def.isSensor = collider.isTrigger_;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&collider);
    collider.fixture_ = collider.createFixture(*host, def, place.centre, place.angle, place.scale);
    collider.body_ = body;
    collider.builtCentre_ = place.centre;
    collider.builtAngle_ = place.angle;
    collider.builtScale_ = place.scale;
    collider.builtMatrix_ = collider.transform().localToWorld();
    collider.dirty_ = false;
}

// --- the step

void PhysicsWorld2D::pushTransforms() {
    for (Rigidbody2D* body : bodies_) {
        const glm::vec3 pose = poseOf(body->transform());
        if (pose == body->lastPose_) continue;
        body->body_->SetTransform(b2Vec2(pose.x, pose.y), pose.z);
        body->lastPose_ = pose;
        body->bodyAngle_ = pose.z;
    }
    for (std::size_t i = 0; i < colliders_.size(); ++i) {
        Collider2D& c = *colliders_[i];
        if (c.dirty_ || !c.fixture_ || bodyFor(c) != c.body_) {
            build(c);
            continue;
        }
        const glm::mat4& m = c.transform().localToWorld();
        if (m == c.builtMatrix_) continue;
        if (c.ownBody_) {
            // A fixed collider that was moved: move its body, rebuild only for a new size.
            const glm::vec3 s = glm::abs(c.transform().lossyScale());
            if (!near(glm::vec2(s.x, s.y), c.builtScale_)) {
                build(c);
                continue;
            }
            const glm::vec3 pose = poseOf(c.transform());
            c.ownBody_->SetTransform(b2Vec2(pose.x, pose.y), pose.z);
            c.builtMatrix_ = m;
            continue;
        }
        // On a body: only a change relative to the body needs a new fixture.
        const Placement2D place = placeIn(c, *c.fixture_->GetBody(), c.offset_);
        if (!near(place.centre, c.builtCentre_) || !near(place.angle, c.builtAngle_) ||
            !near(place.scale, c.builtScale_))
            build(c);
        else
            c.builtMatrix_ = m;
    }
}

void PhysicsWorld2D::pullTransforms() {
    for (Rigidbody2D* body : bodies_) {
        if (body->type_ == Rigidbody2D::BodyType::staticBody) continue;
        Transform& t = body->transform();
        const b2Vec2 p = body->body_->GetPosition();
        const float angle = body->body_->GetAngle();
        const glm::vec3 now = t.position();
        if (p.x != now.x || p.y != now.y) t.setPosition(glm::vec3(p.x, p.y, now.z));
        if (angle != body->bodyAngle_) {
            t.setRotation(glm::angleAxis(angle - body->bodyAngle_, glm::vec3(0.0f, 0.0f, 1.0f)) * t.rotation());
            body->bodyAngle_ = angle;
        }
        body->lastPose_ = poseOf(t);
    }
}

bool PhysicsWorld2D::alive(const Collider2D* collider, std::uint32_t contactId) const {
    return collider->physics_ == this && collider->contactId_ == contactId;
}

void PhysicsWorld2D::deliver() {
    std::vector<PendingContact2D> events;
    events.swap(pending_);
    for (const PendingContact2D& e : events) {
        if (!alive(e.a, e.aId) || !alive(e.b, e.bId)) continue;
        Collider2D& a = *e.a;
        Collider2D& b = *e.b;
        Rigidbody2D* bodyA = a.attachedRigidbody();
        Rigidbody2D* bodyB = b.attachedRigidbody();
        const auto toA = recipientsOf(a, bodyA);
        const auto toB = recipientsOf(b, bodyB);
        if (e.trigger) {
            for (SceneObject* o : toA)
                if (o) sendToComponents(*o, [&](Component& c) { c.onTriggerEnter2D(b); });
            for (SceneObject* o : toB)
                if (o) sendToComponents(*o, [&](Component& c) { c.onTriggerEnter2D(a); });
            continue;
        }
        const Collision2D seenByA{&b, bodyB, &b.sceneObject(), &a, e.point, -e.normal, e.relativeVelocity};
        const Collision2D seenByB{&a, bodyA, &a.sceneObject(), &b, e.point, e.normal, -e.relativeVelocity};
        for (SceneObject* o : toA)
            if (o) sendToComponents(*o, [&](Component& c) { c.onCollisionEnter2D(seenByA); });
        for (SceneObject* o : toB)
            if (o) sendToComponents(*o, [&](Component& c) { c.onCollisionEnter2D(seenByB); });
    }
}

void PhysicsWorld2D::step(float dt) {
    if (!(dt > 0.0f)) return;
    if (colliders_.empty() && bodies_.empty()) return;
    pushTransforms();
    world_->Step(dt, velocityIterations_, positionIterations_);
    pullTransforms();
    deliver();
}

}  // namespace bd
