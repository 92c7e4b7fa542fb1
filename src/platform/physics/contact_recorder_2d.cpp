#include "platform/physics/contact_recorder_2d.h"

#include <box2d/box2d.h>
#include <utility>

#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_world_2d.h"

namespace bd {

void ContactRecorder2D::BeginContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    auto* a = reinterpret_cast<Collider2D*>(fa->GetUserData().pointer);
    auto* b = reinterpret_cast<Collider2D*>(fb->GetUserData().pointer);
    if (!a || !b) return;
    PendingContact2D e;
    e.a = a;
    e.b = b;
    e.aId = a->contactId_;
    e.bId = b->contactId_;
    e.trigger = fa->IsSensor() || fb->IsSensor();
    // Sensors have no manifold; their point is halfway between the two bodies.
    b2Vec2 point = 0.5f * (fa->GetBody()->GetWorldCenter() + fb->GetBody()->GetWorldCenter());
    if (contact->GetManifold()->pointCount > 0) {
        b2WorldManifold manifold;
        contact->GetWorldManifold(&manifold);
        e.normal = {manifold.normal.x, manifold.normal.y};
        point = manifold.points[0];
    }
    e.point = {point.x, point.y};
    const b2Vec2 relative =
        fa->GetBody()->GetLinearVelocityFromWorldPoint(point) - fb->GetBody()->GetLinearVelocityFromWorldPoint(point);
    e.relativeVelocity = {relative.x, relative.y};
    // Box2D's order of the two is its own; ours puts the side with a body first, then the
    // collider that joined first, as the 3D world does.
    const bool aMoves = a->body_ != nullptr, bMoves = b->body_ != nullptr;
    if (bMoves > aMoves || (aMoves == bMoves && b->contactId_ < a->contactId_)) {
        std::swap(e.a, e.b);
        std::swap(e.aId, e.bId);
        e.normal = -e.normal;
        e.relativeVelocity = -e.relativeVelocity;
    }
    world_.pending_.push_back(e);
}

}  // namespace bd
