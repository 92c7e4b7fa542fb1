#include "player/autoPlayerLookout.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "hazards/dynamiteScript.h"
#include "hazards/groupOfTNTsScript.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/shape_contact.h"
#include "world/ObjectPooler.h"
#include "world/objectLayers.h"

namespace {

constexpr std::uint32_t tntLayers = layers::bit(layers::tntStick);
constexpr std::uint32_t platformLayers = layers::bit(layers::dayPlatform) | layers::bit(layers::nightPlatform);

}  // namespace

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
    // The physics world's own test, collider by collider: bounds first, then the shapes.
    const bd::WorldShape probe = bd::WorldShape::sphere(centre, std::max(0.0f, radius));
    const bd::Aabb area = probe.bounds();
    for (const Watched& w : sticks_) {
        const bd::Collider& c = *w.collider;
        if (!c.inPhysics() || !layers::inMask(tntLayers, c.layer())) continue;
        const bd::WorldShape shape = c.worldShape();
        if (!shape.bounds().overlaps(area) || !bd::ShapeContact::between(probe, shape)) continue;
        addHazard(c, shape, w.stick);
    }
    for (const bd::Collider* c : platforms_) {
        if (!c->inPhysics() || !c->isTrigger() || !layers::inMask(platformLayers, c->layer())) continue;
        const bd::WorldShape shape = c->worldShape();
        const bd::Aabb box = shape.bounds();
        if (!box.overlaps(area) || !bd::ShapeContact::between(probe, shape)) continue;
        catchers_.push_back({box.min, box.max});
    }
}

void autoPlayerLookout::lookThroughPhysics(bd::World& world, const glm::vec3& centre, float radius) {
    hazards_.clear();
    catchers_.clear();
    bd::PhysicsWorld* physics = world.service<bd::PhysicsWorld>();
    if (!physics) return;
    for (bd::Collider* c : physics->overlapSphere(centre, radius, tntLayers))
        addHazard(*c, c->worldShape(), c->sceneObject().getComponent<dynamiteScript>());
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
    if (layers::inMask(tntLayers, collider.layer()))
        sticks_.push_back({&collider, collider.sceneObject().getComponent<dynamiteScript>()});
    else
        platforms_.push_back(&collider);
}

void autoPlayerLookout::addHazard(const bd::Collider& collider, const bd::WorldShape& shape,
                                  const dynamiteScript* ownStick) {
    Hazard h;
    h.position = shape.center;
    h.radius = shape.kind == bd::WorldShape::Kind::sphere ? shape.radius
                                                          : glm::length(shape.bounds().max - shape.bounds().min) * 0.5f;
    // The stick itself, or the stick its blast belongs to.
    const dynamiteScript* stick = ownStick;
    const bd::SceneObject& object = collider.sceneObject();
    if (!stick && object.parent()) stick = object.parent()->getComponent<dynamiteScript>();
    if (stick && stick->dynamiteType == dynamiteScript::Type::group && stick->groupOfTNTsScriptRef &&
        stick->groupOfTNTsScriptRef->moving()) {
        h.group = stick->groupOfTNTsScriptRef;
        h.offsetFromGroup = h.position - h.group->transform().position();
    }
    hazards_.push_back(h);
}
