#include "player/autoPlayerLookout.h"

#include <algorithm>
#include <cmath>
#include <limits>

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
constexpr std::uint32_t noIndex = ~0u;

// Far more than the rounding of a distance between two points this far out, and far less than
// anything the game places.
[[gnu::always_inline]] inline float roundingSlack(float reach, const glm::vec3& centre) {
    const glm::vec3 a = glm::abs(centre);
    return 0.01f + 1e-5f * (reach + std::max(std::max(a.x, a.y), a.z));
}

}  // namespace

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
        sticks_ = Watch{tntLayers, false, {}, {}};
        platforms_ = Watch{platformLayers, true, {}, {}};
        watched_.clear();
    }
    if (copiesSeen_ < pool->pooledObjects.size()) follow(*pool);

    probe_.shape = bd::WorldShape::sphere(centre, std::max(0.0f, radius));
    probe_.area = probe_.shape.bounds();
    probe_.slack = roundingSlack(probe_.shape.radius, centre);
    probe_.inside = probe_.shape.radius - probe_.slack;
    hazardsReady_ = false;
    catchersReady_ = false;

    // The sticks moving with a group are tested now; the still ones are kept for the asking.
    // Room for every stick, so that the pass only writes.
    if (seen_.size() < sticks_.kept.size()) seen_.resize(sticks_.kept.size());
    seenCount_ = 0;
    carried_.clear();
    float stillRadius = 0.0f;
    Seen* seen = seen_.data();
    pass(sticks_, [&](const Watched& w, std::uint32_t index) {
        if (const groupOfTNTsScript* group = carrier(w)) {
            if (meets(w, probe_))
                carried_.push_back(
                    {w.shape.center, w.hazardRadius, group, w.shape.center - group->transform().position()});
            return;
        }
        *seen++ = {w.shape.center, w.hazardRadius, index};
        stillRadius = std::max(stillRadius, w.hazardRadius);
    });
    seenCount_ = static_cast<std::size_t>(seen - seen_.data());
    stillRadius_ = stillRadius;
}

template <class Visit>
void autoPlayerLookout::pass(Watch& watch, Visit&& visit) {
    // Every collider every time: the ones out of physics are passed over (and read again once
    // they take part), and of the others nearly all are as they were read. A shape out of the
    // sphere's reach in height is then left alone.
    const float cy = probe_.shape.center.y;
    const float across = probe_.shape.radius + probe_.slack;
    Watched* const watched = watch.watched.data();
    for (Kept *k = watch.kept.data(), *const end = k + watch.kept.size(); k != end; ++k) {
        if (!k->collider->inPhysics()) continue;
        if (!k->read || k->transform->changes() != k->changes || k->collider->shapeChanges() != k->shapeChanges)
            reread(watched[k->index], *k);
        if (std::abs(k->y - cy) > across + k->heightReach) continue;
        const Watched& w = watched[k->index];
        if (!layers::inMask(watch.layers, w.object->layer()) || (watch.triggersOnly && !w.collider->isTrigger()))
            continue;
        visit(w, k->index);
    }
}

const std::vector<autoPlayerLookout::Hazard>& autoPlayerLookout::hazards() {
    if (hazardsReady_) return hazards_;
    hazardsReady_ = true;
    hazards_.clear();
    for (const Seen& stick : stillInView())
        if (sees(stick)) hazards_.push_back({stick.position, stick.radius, nullptr, glm::vec3(0.0f)});
    hazards_.insert(hazards_.end(), carried_.begin(), carried_.end());
    return hazards_;
}

bool autoPlayerLookout::sees(const Seen& stick) const {
    return stick.index == noIndex || meets(sticks_.watched[stick.index], probe_);
}

const std::vector<autoPlayerLookout::Catcher>& autoPlayerLookout::catchers() {
    if (catchersReady_) return catchers_;
    catchersReady_ = true;
    catchers_.clear();
    if (!pool_) return catchers_;
    pass(platforms_, [&](const Watched& w, std::uint32_t) {
        if (meets(w, probe_)) catchers_.push_back({w.box.min, w.box.max});
    });
    return catchers_;
}

void autoPlayerLookout::reread(Watched& w, Kept& kept) { refresh(w, kept); }

void autoPlayerLookout::lookThroughPhysics(bd::World& world, const glm::vec3& centre, float radius) {
    hazards_.clear();
    carried_.clear();
    catchers_.clear();
    seen_.clear();
    seenCount_ = 0;
    stillRadius_ = 0.0f;
    hazardsReady_ = true;
    catchersReady_ = true;
    bd::PhysicsWorld* physics = world.service<bd::PhysicsWorld>();
    if (!physics) return;
    for (bd::Collider* c : physics->overlapSphere(centre, radius, tntLayers)) {
        Watched w;
        w.collider = c;
        w.object = &c->sceneObject();
        w.stick = w.object->getComponent<dynamiteScript>();
        Kept k;
        k.transform = &w.object->transform();
        refresh(w, k);
        if (const groupOfTNTsScript* group = carrier(w)) {
            carried_.push_back({w.shape.center, w.hazardRadius, group, w.shape.center - group->transform().position()});
        } else {
            hazards_.push_back({w.shape.center, w.hazardRadius, nullptr, glm::vec3(0.0f)});
            seen_.push_back({w.shape.center, w.hazardRadius, noIndex});
            ++seenCount_;
            stillRadius_ = std::max(stillRadius_, w.hazardRadius);
        }
    }
    hazards_.insert(hazards_.end(), carried_.begin(), carried_.end());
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
    Watch* watch = &platforms_;
    if (layers::inMask(tntLayers, collider.layer())) {
        w.stick = collider.sceneObject().getComponent<dynamiteScript>();
        watch = &sticks_;
    }
    watch->watched.push_back(w);
    Kept k;
    k.transform = &w.object->transform();
    k.collider = &collider;
    k.index = static_cast<std::uint32_t>(watch->kept.size());
    watch->kept.push_back(k);
}

void autoPlayerLookout::refresh(Watched& w, Kept& kept) {
    w.shape = w.collider->worldShape();
    kept.read = true;
    kept.changes = kept.transform->changes();
    kept.shapeChanges = w.collider->shapeChanges();
    switch (w.shape.kind) {
        case bd::WorldShape::Kind::sphere:
            // As bounds() has it, without the call: nearly every collider watched is a sphere.
            w.box = {w.shape.center - glm::vec3(w.shape.radius), w.shape.center + glm::vec3(w.shape.radius)};
            w.reach = w.shape.radius;
            w.hazardRadius = w.shape.radius;
            break;
        case bd::WorldShape::Kind::capsule:
            w.box = w.shape.bounds();
            w.reach = w.shape.halfSegment + w.shape.radius;
            w.hazardRadius = glm::length(w.box.max - w.box.min) * 0.5f;
            break;
        case bd::WorldShape::Kind::box:
            w.box = w.shape.bounds();
            w.reach = glm::length(w.shape.halfExtents);
            w.hazardRadius = glm::length(w.box.max - w.box.min) * 0.5f;
            break;
    }
    w.slack = roundingSlack(w.reach, w.shape.center);
    kept.y = w.shape.center.y;
    kept.heightReach = w.reach + w.slack;
}

bool autoPlayerLookout::meetsExactly(const Watched& w, const Probe& probe) {
    return w.box.overlaps(probe.area) && bd::ShapeContact::between(probe.shape, w.shape).has_value();
}

const groupOfTNTsScript* autoPlayerLookout::carrier(const Watched& w) {
    // The stick itself, or the stick its blast belongs to.
    const dynamiteScript* stick = w.stick;
    if (!stick && w.object->parent()) stick = w.object->parent()->getComponent<dynamiteScript>();
    if (stick && stick->dynamiteType == dynamiteScript::Type::group && stick->groupOfTNTsScriptRef &&
        stick->groupOfTNTsScriptRef->moving())
        return stick->groupOfTNTsScriptRef;
    return nullptr;
}
