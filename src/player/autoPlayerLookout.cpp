#include "player/autoPlayerLookout.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "hazards/dynamiteScript.h"
#include "hazards/groupOfTNTsScript.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/shape_contact.h"
#include "pool/ObjectPooler.h"
#include "pool/objectLayers.h"

namespace {

constexpr std::uint32_t tntLayers = layers::bit(layers::tntStick);
constexpr std::uint32_t platformLayers = layers::bit(layers::dayPlatform) | layers::bit(layers::nightPlatform);

// Far more than the rounding of a distance between two points this far out, and far less than
// anything the game places.
float roundingSlack(float reach, const glm::vec3& centre) {
    const glm::vec3 a = glm::abs(centre);
    return 0.01f + 1e-5f * (reach + std::max({a.x, a.y, a.z}));
}

}  // namespace

[[gnu::always_inline]] inline bool autoPlayerLookout::stale(const Watched& w) {
    return !w.read || w.transform->changes() != w.changes || w.collider->shapeChanges() != w.shapeChanges;
}

[[gnu::always_inline]] inline bool autoPlayerLookout::meets(const Watched& w, const Probe& probe) {
    // The shape's centre lies inside it: well inside the sphere, the shape meets it; a ball
    // about the shape well outside it, the shape does not.
    const glm::vec3 d = w.shape.center - probe.shape.center;
    const float d2 = glm::dot(d, d);
    const float inside = probe.inside - w.slack;
    if (inside > 0.0f && d2 < inside * inside) return true;
    const float outside = probe.shape.radius + w.reach + probe.slack + w.slack;
    if (d2 > outside * outside) return false;
    return meetsExactly(w, probe);
}

void autoPlayerLookout::look(bd::World& world, const glm::vec3& centre, float radius) {
    const ObjectPooler* pool = ObjectPooler::SharedInstance;
    if (!pool) {
        lookThroughPhysics(world, centre, radius);
        return;
    }
    // A scene load brings a new pool with copies of its own.
    if (pool != pool_ || world.loadCount() != poolLoad_) {
        pool_ = pool;
        poolLoad_ = world.loadCount();
        copiesSeen_ = 0;
        sticks_.clear();
        platforms_.clear();
        watched_.clear();
    }
    if (copiesSeen_ < pool->pooledObjects.size()) follow(*pool);

    hazards_.clear();
    catchers_.clear();
    Probe probe;
    probe.shape = bd::WorldShape::sphere(centre, std::max(0.0f, radius));
    probe.area = probe.shape.bounds();
    probe.slack = roundingSlack(probe.shape.radius, centre);
    probe.inside = probe.shape.radius - probe.slack;
    // A shape read before and unchanged since is out of the sphere's reach in height whether
    // its collider takes part or not; the rest are read again only if they take part.
    const float across = probe.shape.radius + probe.slack;
    const auto live = [](const Watched& w, std::uint32_t mask) {
        return w.collider->inPhysics() && layers::inMask(mask, w.object->layer());
    };
    for (Watched& w : sticks_) {
        if (stale(w)) {
            if (!live(w, tntLayers)) continue;
            refresh(w);
        }
        if (std::abs(w.shape.center.y - centre.y) > across + w.heightReach || !live(w, tntLayers)) continue;
        if (meets(w, probe)) addHazard(w);
    }
    for (Watched& w : platforms_) {
        if (stale(w)) {
            if (!live(w, platformLayers) || !w.collider->isTrigger()) continue;
            refresh(w);
        }
        if (std::abs(w.shape.center.y - centre.y) > across + w.heightReach || !live(w, platformLayers) ||
            !w.collider->isTrigger())
            continue;
        if (meets(w, probe)) catchers_.push_back({w.box.min, w.box.max});
    }
}

void autoPlayerLookout::lookThroughPhysics(bd::World& world, const glm::vec3& centre, float radius) {
    hazards_.clear();
    catchers_.clear();
    bd::PhysicsWorld* physics = world.service<bd::PhysicsWorld>();
    if (!physics) return;
    for (bd::Collider* c : physics->overlapSphere(centre, radius, tntLayers)) {
        Watched w;
        w.collider = c;
        w.object = &c->sceneObject();
        w.transform = &w.object->transform();
        w.stick = w.object->getComponent<dynamiteScript>();
        refresh(w);
        addHazard(w);
    }
    for (bd::Collider* c : physics->overlapSphere(centre, radius, platformLayers)) {
        if (!c->isTrigger()) continue;
        const bd::Aabb box = c->bounds();
        catchers_.push_back({box.min, box.max});
    }
}

void autoPlayerLookout::follow(const ObjectPooler& pool) {
    // Only the copies whose root is a stick or a platform carry colliders on those layers.
    for (; copiesSeen_ < pool.pooledObjects.size(); ++copiesSeen_) {
        const bd::SceneObject* copy = pool.pooledObjects[copiesSeen_];
        if (!copy || !layers::inMask(tntLayers | platformLayers, copy->layer())) continue;
        std::vector<const bd::SceneObject*> open{copy};
        while (!open.empty()) {
            const bd::SceneObject* o = open.back();
            open.pop_back();
            if (layers::inMask(tntLayers | platformLayers, o->layer()))
                for (const auto& component : o->components())
                    if (const auto* c = dynamic_cast<const bd::Collider*>(component.get())) watchCopy(*c);
            for (const bd::Transform* child : o->transform().children()) open.push_back(&child->sceneObject());
        }
    }
}

void autoPlayerLookout::watchCopy(const bd::Collider& collider) {
    // A stick may already hang under a platform copy made during play: each collider once.
    if (!watched_.insert(&collider).second) return;
    Watched w;
    w.collider = &collider;
    w.object = &collider.sceneObject();
    w.transform = &w.object->transform();
    if (layers::inMask(tntLayers, collider.layer())) {
        w.stick = collider.sceneObject().getComponent<dynamiteScript>();
        sticks_.push_back(w);
    } else {
        platforms_.push_back(w);
    }
}

void autoPlayerLookout::refresh(Watched& w) {
    w.shape = w.collider->worldShape();
    w.read = true;
    w.changes = w.transform->changes();
    w.shapeChanges = w.collider->shapeChanges();
    w.box = w.shape.bounds();
    switch (w.shape.kind) {
        case bd::WorldShape::Kind::sphere: w.reach = w.shape.radius; break;
        case bd::WorldShape::Kind::capsule: w.reach = w.shape.halfSegment + w.shape.radius; break;
        case bd::WorldShape::Kind::box: w.reach = glm::length(w.shape.halfExtents); break;
    }
    w.hazardRadius =
        w.shape.kind == bd::WorldShape::Kind::sphere ? w.shape.radius : glm::length(w.box.max - w.box.min) * 0.5f;
    w.slack = roundingSlack(w.reach, w.shape.center);
    w.heightReach = w.reach + w.slack;
}

bool autoPlayerLookout::meetsExactly(const Watched& w, const Probe& probe) {
    return w.box.overlaps(probe.area) && bd::ShapeContact::between(probe.shape, w.shape).has_value();
}

void autoPlayerLookout::addHazard(const Watched& w) {
    Hazard h;
    h.position = w.shape.center;
    h.radius = w.hazardRadius;
    // The stick itself, or the stick its blast belongs to.
    const dynamiteScript* stick = w.stick;
    if (!stick && w.object->parent()) stick = w.object->parent()->getComponent<dynamiteScript>();
    if (stick && stick->dynamiteType == dynamiteScript::Type::group && stick->groupOfTNTsScriptRef &&
        stick->groupOfTNTsScriptRef->moving()) {
        h.group = stick->groupOfTNTsScriptRef;
        h.offsetFromGroup = h.position - h.group->transform().position();
    }
    hazards_.push_back(h);
}
