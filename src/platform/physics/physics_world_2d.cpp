/*
 * Runs 2D physics on a Box2D world made on first use and keeps scene transforms and Box2D bodies
 * in agreement. A member's slot_ indexes both the world's own list and the matching Backend list,
 * so the two must grow and shrink together. Each step pushes outside moves into Box2D, steps it,
 * writes the results back to the transforms and only then delivers the waiting contacts. A fixture
 * is built when its collider joins, and again when the collider is dirty, hangs on another body or
 * has shifted relative to its body.
 */
#include "platform/physics/physics_world_2d.h"

#include <box2d/box2d.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <glm/common.hpp>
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
    // A quarter turn takes x to (0, 1), and atan2(1, 0) gives pi/2. The result stays within -pi to
    // pi, while Box2D's own angle can run on past that.
    const glm::vec3 x = rotation * glm::vec3(1.0f, 0.0f, 0.0f);
    return std::atan2(x.y, x.x);
}

// Packs x, y and the turn about z into one vector: the third component is an angle in radians, not
// a depth.
glm::vec3 poseOf(const Transform& t) {
    const glm::vec3 p = t.position();
    return {p.x, p.y, turnOf(t.rotation())};
}

// A positive angle turns counterclockwise: (1, 0) by pi/2 gives (0, 1).
glm::vec2 rotated(const glm::vec2& v, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

// The tolerance is 1e-5 for small values and grows with large ones: around 100 it is 1e-5 * 200 =
// 0.002.
bool near(float a, float b) { return std::abs(a - b) <= 1e-5f * std::max(1.0f, std::abs(a) + std::abs(b)); }
bool near(const glm::vec2& a, const glm::vec2& b) { return near(a.x, b.x) && near(a.y, b.y); }

// A collider placed in the frame of the body it hangs on.
struct Placement2D {
    glm::vec2 centre;
    float angle;
    glm::vec2 scale;
};

// Takes the offset point to world space, subtracts the body's origin and turns the rest back by
// the body's angle. With the body at (2, 0) turned by pi/2 and the point at (2, 3), the difference
// (0, 3) becomes (3, 0) in the body's frame.
Placement2D placeIn(const Collider2D& collider, const b2Body& body, const glm::vec2& offset) {
    const Transform& t = collider.transform();
    const glm::vec3 world = t.transformPoint(glm::vec3(offset, 0.0f));
    const b2Vec2 origin = body.GetPosition();
    const float bodyAngle = body.GetAngle();
    // Mirrored objects have a negative scale, but sizes must be positive.
    const glm::vec3 s = glm::abs(t.lossyScale());
    return {rotated(glm::vec2(world.x - origin.x, world.y - origin.y), -bodyAngle),
            turnOf(t.rotation()) - bodyAngle,
            {s.x, s.y}};
}

template <class F>
void sendToComponents(SceneObject& object, F&& hook) {
    // Indexes and asks for the size afresh each time, because a hook may add components while the
    // loop runs. The activity check before each hook stops the round once a hook has switched the
    // object off.
    for (std::size_t i = 0; i < object.components().size(); ++i) {
        if (!object.activeInHierarchy()) return;
        hook(*object.components()[i]);
    }
}

std::array<SceneObject*, 2> recipientsOf(Collider2D& collider, Rigidbody2D* body) {
    SceneObject* own = &collider.sceneObject();
    SceneObject* bodyObject = body ? &body->sceneObject() : nullptr;
    // The second entry is null when there is no body or it sits on the collider's own object, so
    // that one object is not told twice.
    return {own, bodyObject != own ? bodyObject : nullptr};
}

// Box2D cannot make a polygon thinner than its own tolerance, nor a circle of no size.
constexpr float minHalfExtent = 0.005f;
constexpr float minRadius = 0.001f;

b2BodyType toBox2D(Rigidbody2D::BodyType type) {
    switch (type) {
        case Rigidbody2D::BodyType::dynamicBody: return b2_dynamicBody;
        case Rigidbody2D::BodyType::kinematicBody: return b2_kinematicBody;
        case Rigidbody2D::BodyType::staticBody: return b2_staticBody;
    }
    // Reached only by a value outside the enum.
    return b2_dynamicBody;
}

// The shape put on body, centred at centre and turned by angle in the body's frame, with the
// object's scale applied to its size (a circle takes the larger of x and y).
b2Fixture* makeFixture(b2Body& body, b2FixtureDef def, const Shape2D& shape, const glm::vec2& centre, float angle,
                       const glm::vec2& scale) {
    if (shape.kind == Shape2D::Kind::circle) {
        b2CircleShape circle;
        circle.m_p.Set(centre.x, centre.y);
        // A radius of 0.5 under scale (2, 3) becomes 1.5.
        circle.m_radius = std::max(minRadius, shape.radius * std::max(scale.x, scale.y));
        // CreateFixture clones the shape, so pointing at a local is enough.
        def.shape = &circle;
        return body.CreateFixture(&def);
    }
    // SetAsBox wants half sizes. A size of (2, 0) at scale 1 gives (1, 0.005), the floor applying
    // to each axis by itself.
    const glm::vec2 half = glm::max(0.5f * shape.size * scale, glm::vec2(minHalfExtent));
    b2PolygonShape box;
    box.SetAsBox(half.x, half.y, b2Vec2(centre.x, centre.y), angle);
    def.shape = &box;
    return body.CreateFixture(&def);
}

}  // namespace

struct PhysicsWorld2D::Backend {
    // A fixture without an ownBody hangs on a rigid body's b2Body, which this record does not own.
    // Both null means nothing is built.
    struct Fixture {
        b2Fixture* fixture = nullptr;
        b2Body* ownBody = nullptr;  // the fixed body of a collider without a 2D body
    };

    Backend(PhysicsWorld2D& owner, const glm::vec2& gravity) : world(b2Vec2(gravity.x, gravity.y)), recorder(owner) {
        world.SetContactListener(&recorder);
    }
    // Members are destroyed in reverse order, the recorder before the world, so the listener is
    // unhooked first and the world is not left pointing at a dead one.
    ~Backend() { world.SetContactListener(nullptr); }

    b2World world;
    ContactRecorder2D recorder;
    std::vector<Fixture> fixtures;  // by collider slot
    std::vector<b2Body*> bodies;    // by body slot
};

// Keeps the order and renumbers those behind: taking slot 1 from A, B, C, D moves C from 2 to 1
// and D from 3 to 2. The caller must erase the same slot from the Backend list.
template <class T>
void PhysicsWorld2D::eraseSlot(std::vector<T*>& members, std::uint32_t slot) {
    members.erase(members.begin() + slot);
    for (std::size_t i = slot; i < members.size(); ++i) members[i]->slot_ = static_cast<std::uint32_t>(i);
}

PhysicsWorld2D::PhysicsWorld2D() = default;

PhysicsWorld2D::~PhysicsWorld2D() {
    // The Box2D world takes every body and fixture with it.
    for (Collider2D* c : colliders_) {
        c->physics_ = nullptr;
        c->body_ = nullptr;
    }
    for (Rigidbody2D* b : bodies_) b->physics_ = nullptr;
}

PhysicsWorld2D::Backend& PhysicsWorld2D::backend() {
    // Takes gravity_ as it stands, so gravity set before the first member joins still counts.
    // Other methods use backend_ directly, relying on a member having joined.
    if (!backend_) backend_ = std::make_unique<Backend>(*this, gravity_);
    return *backend_;
}

void PhysicsWorld2D::setGravity(const glm::vec2& gravity) {
    gravity_ = gravity;
    if (backend_) backend_->world.SetGravity(b2Vec2(gravity.x, gravity.y));
}

void PhysicsWorld2D::setIterations(int velocityIterations, int positionIterations) {
    velocityIterations_ = std::max(1, velocityIterations);
    positionIterations_ = std::max(1, positionIterations);
}

// --- membership

void PhysicsWorld2D::add(Collider2D& collider) {
    collider.slot_ = static_cast<std::uint32_t>(colliders_.size());
    colliders_.push_back(&collider);
    // The record must exist before build, which looks it up by slot.
    backend().fixtures.emplace_back();
    collider.physics_ = this;
    // A fresh id for each joining lets alive tell this stay in the world from an earlier one.
    collider.contactId_ = ++nextContactId_;
    collider.body_ = nullptr;
    build(collider);
}

void PhysicsWorld2D::remove(Collider2D& collider) {
    // Must come first, while the slot still points at this collider's record.
    dropFixture(collider);
    backend_->fixtures.erase(backend_->fixtures.begin() + collider.slot_);
    eraseSlot(colliders_, collider.slot_);
    collider.physics_ = nullptr;
    collider.body_ = nullptr;
    collider.dirty_ = true;
}

void PhysicsWorld2D::add(Rigidbody2D& body) {
    const glm::vec3 pose = poseOf(body.transform());
    b2BodyDef def;
    def.type = toBox2D(body.type_);
    def.position.Set(pose.x, pose.y);
    def.angle = pose.z;
    // Starts from the velocities held in the component, where remove leaves them, so motion
    // carries over when a body leaves and joins again.
    def.linearVelocity.Set(body.velocity_.x, body.velocity_.y);
    def.angularVelocity = body.angularVelocity_;
    def.gravityScale = body.gravityScale_;
    def.fixedRotation = body.fixedRotation_;
    def.linearDamping = body.drag_;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&body);
    body.slot_ = static_cast<std::uint32_t>(bodies_.size());
    Backend& b = backend();
    b.bodies.push_back(b.world.CreateBody(&def));
    // Must be set before the loop below: bodyFor passes over bodies that do not belong to this
    // world.
    body.physics_ = this;
    // The Box2D body already stands at this pose, so the next pushTransforms has nothing to move
    // unless the transform changes.
    body.lastPose_ = pose;
    body.bodyAngle_ = pose.z;
    bodies_.push_back(&body);
    // Colliders below may have stood on their own until now.
    for (Collider2D* c : colliders_)
        if (bodyFor(*c) != c->body_) c->dirty_ = true;
}

void PhysicsWorld2D::remove(Rigidbody2D& body) {
    b2Body* own = backend_->bodies[body.slot_];
    // Read before DestroyBody, after which the velocities are gone.
    const b2Vec2 v = own->GetLinearVelocity();
    body.velocity_ = {v.x, v.y};
    body.angularVelocity_ = own->GetAngularVelocity();
    // The body's fixtures go with it; their colliders find a new home at the next step.
    for (Collider2D* c : colliders_)
        if (c->body_ == &body) {
            // Cleared because DestroyBody frees the fixture; otherwise dropFixture would later
            // destroy it a second time.
            backend_->fixtures[c->slot_].fixture = nullptr;
            c->body_ = nullptr;
            c->dirty_ = true;
        }
    backend_->world.DestroyBody(own);
    backend_->bodies.erase(backend_->bodies.begin() + body.slot_);
    eraseSlot(bodies_, body.slot_);
    body.physics_ = nullptr;
}

// The nearest body wins: the collider's own object is searched first, then each parent up to the
// root. Null means the collider stands on a fixed body of its own.
Rigidbody2D* PhysicsWorld2D::bodyFor(const Collider2D& collider) const {
    for (const SceneObject* o = &collider.sceneObject(); o; o = o->parent())
        for (const auto& component : o->components())
            if (auto* body = dynamic_cast<Rigidbody2D*>(component.get()); body && body->physics_ == this) return body;
    return nullptr;
}

void PhysicsWorld2D::dropFixture(Collider2D& collider) {
    Backend::Fixture& made = backend_->fixtures[collider.slot_];
    if (made.ownBody) {
        backend_->world.DestroyBody(made.ownBody);  // with its fixture
    } else if (made.fixture) {
        // The body belongs to a Rigidbody2D, so only the fixture goes.
        made.fixture->GetBody()->DestroyFixture(made.fixture);
    }
    // With both pointers null, another call does nothing.
    made = {};
}

void PhysicsWorld2D::build(Collider2D& collider) {
    dropFixture(collider);
    Rigidbody2D* body = bodyFor(collider);
    Backend::Fixture& made = backend_->fixtures[collider.slot_];
    b2Body* host = body ? backend_->bodies[body->slot_] : nullptr;
    if (!host) {
        const glm::vec3 pose = poseOf(collider.transform());
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position.Set(pose.x, pose.y);
        def.angle = pose.z;
        made.ownBody = backend_->world.CreateBody(&def);
        host = made.ownBody;
    }
    // On a body of its own, made at the collider's pose, the angle comes out as 0.
    const Placement2D place = placeIn(collider, *host, collider.offset_);
    b2FixtureDef def;
    def.density = collider.density_;
    def.friction = collider.friction_;
    def.restitution = collider.bounciness_;
    def.isSensor = collider.isTrigger_;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&collider);
    made.fixture = makeFixture(*host, def, collider.shape(), place.centre, place.angle, place.scale);
    collider.body_ = body;
    // What was built is noted here so that pushTransforms can tell a real change from mere travel
    // along with the body.
    collider.builtCentre_ = place.centre;
    collider.builtAngle_ = place.angle;
    collider.builtScale_ = place.scale;
    collider.builtMatrix_ = collider.transform().localToWorld();
    collider.dirty_ = false;
}

// --- what the components change or ask

void PhysicsWorld2D::settingsChanged(const Rigidbody2D& body) {
    // Box2D's setters do nothing for a value that stays.
    b2Body& own = *backend_->bodies[body.slot_];
    own.SetType(toBox2D(body.type_));
    own.SetGravityScale(body.gravityScale_);
    own.SetFixedRotation(body.fixedRotation_);
    own.SetLinearDamping(body.drag_);
}

void PhysicsWorld2D::settingsChanged(const Collider2D& collider) {
    b2Fixture* fixture = backend_->fixtures[collider.slot_].fixture;
    if (!fixture) return;  // built with the new values at the next step
    // These three change in place. Density, offset and shape are read only in build, so they take
    // effect with a rebuild.
    fixture->SetSensor(collider.isTrigger_);
    fixture->SetFriction(collider.friction_);
    fixture->SetRestitution(collider.bounciness_);
}

// Needs a body that has joined, since its slot picks the Box2D body; this holds for the other
// calls by slot too.
glm::vec2 PhysicsWorld2D::velocityOf(const Rigidbody2D& body) const {
    const b2Vec2 v = backend_->bodies[body.slot_]->GetLinearVelocity();
    return {v.x, v.y};
}

void PhysicsWorld2D::setVelocity(const Rigidbody2D& body, const glm::vec2& velocity) {
    backend_->bodies[body.slot_]->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
}

float PhysicsWorld2D::angularVelocityOf(const Rigidbody2D& body) const {
    return backend_->bodies[body.slot_]->GetAngularVelocity();
}

void PhysicsWorld2D::setAngularVelocity(const Rigidbody2D& body, float velocity) {
    backend_->bodies[body.slot_]->SetAngularVelocity(velocity);
}

// Box2D works this out from the density and area of the body's fixtures; static and kinematic
// bodies give 0.
float PhysicsWorld2D::massOf(const Rigidbody2D& body) const { return backend_->bodies[body.slot_]->GetMass(); }

void PhysicsWorld2D::addForce(const Rigidbody2D& body, const glm::vec2& force) {
    // Box2D clears forces after a step, so a lasting push must be given again for each one. The
    // true wakes a sleeping body.
    backend_->bodies[body.slot_]->ApplyForceToCenter(b2Vec2(force.x, force.y), true);
}

void PhysicsWorld2D::addImpulse(const Rigidbody2D& body, const glm::vec2& impulse) {
    // Changes the velocity at once by impulse over mass: 6 on a mass of 2 adds 3.
    backend_->bodies[body.slot_]->ApplyLinearImpulseToCenter(b2Vec2(impulse.x, impulse.y), true);
}

// --- the step

void PhysicsWorld2D::pushTransforms() {
    // Bodies go before colliders, because placeIn measures against where the Box2D body stands.
    for (Rigidbody2D* body : bodies_) {
        const glm::vec3 pose = poseOf(body->transform());
        // An exact comparison works because pullTransforms stores the pose read back from the
        // transform; only moves made elsewhere since then get through.
        if (pose == body->lastPose_) continue;
        backend_->bodies[body->slot_]->SetTransform(b2Vec2(pose.x, pose.y), pose.z);
        body->lastPose_ = pose;
        body->bodyAngle_ = pose.z;
    }
    for (std::size_t i = 0; i < colliders_.size(); ++i) {
        Collider2D& c = *colliders_[i];
        const Backend::Fixture& made = backend_->fixtures[i];
        if (c.dirty_ || !made.fixture || bodyFor(c) != c.body_) {
            build(c);
            continue;
        }
        const glm::mat4& m = c.transform().localToWorld();
        // The cheap way out for colliders that stayed put. One riding a moving body fails this
        // test and goes on to the relative one below.
        if (m == c.builtMatrix_) continue;
        if (made.ownBody) {
            // A fixed collider that was moved: move its body, rebuild only for a new size.
            const glm::vec3 s = glm::abs(c.transform().lossyScale());
            if (!near(glm::vec2(s.x, s.y), c.builtScale_)) {
                build(c);
                continue;
            }
            const glm::vec3 pose = poseOf(c.transform());
            made.ownBody->SetTransform(b2Vec2(pose.x, pose.y), pose.z);
            c.builtMatrix_ = m;
            continue;
        }
        // On a body: only a change relative to the body needs a new fixture.
        const Placement2D place = placeIn(c, *made.fixture->GetBody(), c.offset_);
        // Compared with a tolerance, since a placement worked out from world positions picks up
        // rounding as the body travels, and an exact test would rebuild fixtures for nothing.
        if (!near(place.centre, c.builtCentre_) || !near(place.angle, c.builtAngle_) ||
            !near(place.scale, c.builtScale_))
            build(c);
        else
            c.builtMatrix_ = m;
    }
}

void PhysicsWorld2D::pullTransforms() {
    for (Rigidbody2D* body : bodies_) {
        // The step does not move static bodies, so their transforms are left alone.
        if (body->type_ == Rigidbody2D::BodyType::staticBody) continue;
        Transform& t = body->transform();
        const b2Body& own = *backend_->bodies[body->slot_];
        const b2Vec2 p = own.GetPosition();
        const float angle = own.GetAngle();
        const glm::vec3 now = t.position();
        // Written only on a change, and with the object's own z, which Box2D knows nothing of.
        if (p.x != now.x || p.y != now.y) t.setPosition(glm::vec3(p.x, p.y, now.z));
        if (angle != body->bodyAngle_) {
            // Applies just the difference about the world's z axis, so a tilt about x or y
            // survives. If the angle was 0.5 and is now 0.7, the object turns by 0.2.
            t.setRotation(glm::angleAxis(angle - body->bodyAngle_, glm::vec3(0.0f, 0.0f, 1.0f)) * t.rotation());
            body->bodyAngle_ = angle;
        }
        // Read back from the transform, not taken from Box2D, so rounding on the way through
        // parents does not look like an outside move at the next push.
        body->lastPose_ = poseOf(t);
    }
}

bool PhysicsWorld2D::alive(const Collider2D* collider, std::uint32_t contactId) const {
    // A collider that left with id 7 and joined again with id 8 fails the second test, so an event
    // naming 7 is dropped.
    return collider->physics_ == this && collider->contactId_ == contactId;
}

void PhysicsWorld2D::deliver() {
    std::vector<PendingContact2D> events;
    // Taking the list first keeps the loop undisturbed: events added while hooks run wait for the
    // next delivery.
    events.swap(pending_);
    for (const PendingContact2D& e : events) {
        // Checked event by event, because a hook run for an earlier one may have taken a collider
        // out.
        if (!alive(e.a, e.aId) || !alive(e.b, e.bId)) continue;
        Collider2D& a = *e.a;
        Collider2D& b = *e.b;
        Rigidbody2D* bodyA = a.attachedRigidbody();
        Rigidbody2D* bodyB = b.attachedRigidbody();
        // Both sides' recipients are settled before any hook runs, so a hook that moves objects in
        // the hierarchy does not change who is told.
        const auto toA = recipientsOf(a, bodyA);
        const auto toB = recipientsOf(b, bodyB);
        if (e.trigger) {
            for (SceneObject* o : toA)
                if (o) sendToComponents(*o, [&](Component& c) { c.onTriggerEnter2D(b); });
            for (SceneObject* o : toB)
                if (o) sendToComponents(*o, [&](Component& c) { c.onTriggerEnter2D(a); });
            continue;
        }
        // Each side gets the contact from its own view: with a normal of (1, 0), A sees (-1, 0)
        // and B sees (1, 0). The relative velocity is flipped for B instead.
        const Collision2D seenByA{&b, bodyB, &b.sceneObject(), &a, e.point, -e.normal, e.relativeVelocity};
        const Collision2D seenByB{&a, bodyA, &a.sceneObject(), &b, e.point, e.normal, -e.relativeVelocity};
        for (SceneObject* o : toA)
            if (o) sendToComponents(*o, [&](Component& c) { c.onCollisionEnter2D(seenByA); });
        for (SceneObject* o : toB)
            if (o) sendToComponents(*o, [&](Component& c) { c.onCollisionEnter2D(seenByB); });
    }
}

void PhysicsWorld2D::step(float dt) {
    // Written this way round so that a NaN is turned away along with zero and negative times.
    if (!(dt > 0.0f)) return;
    // With no member ever added there is no backend_, which the calls below dereference.
    if (colliders_.empty() && bodies_.empty()) return;
    pushTransforms();
    backend_->world.Step(dt, velocityIterations_, positionIterations_);
    pullTransforms();
    // Last, so hooks see transforms already moved and run outside the Box2D step, during which
    // bodies and fixtures cannot be made or destroyed.
    deliver();
}

}  // namespace bd
