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

[[gnu::always_inline]] inline bool autoPlayerLookout::live(const Watched& w, const Watch& watch) {
    return w.collider->inPhysics() && layers::inMask(watch.layers, w.object->layer()) &&
           (!watch.triggersOnly || w.collider->isTrigger());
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
        sticks_ = Watch{tntLayers, false, {}, {}, {}, 0.0f};
        platforms_ = Watch{platformLayers, true, {}, {}, {}, 0.0f};
        watched_.clear();
    }
    if (copiesSeen_ < pool->pooledObjects.size()) follow(*pool);

    probe_.shape = bd::WorldShape::sphere(centre, std::max(0.0f, radius));
    probe_.area = probe_.shape.bounds();
    probe_.slack = roundingSlack(probe_.shape.radius, centre);
    probe_.inside = probe_.shape.radius - probe_.slack;
    catchersReady_ = false;

    hazards_.clear();
    carried_.clear();
    stillRadius_ = 0.0f;
    update(sticks_);
    forEachLevel(sticks_, [&](const Watched& w) {
        if (!meets(w, probe_)) return;
        if (const groupOfTNTsScript* group = carrier(w)) {
            carried_.push_back({w.shape.center, w.hazardRadius, group, w.shape.center - group->transform().position()});
        } else {
            hazards_.push_back({w.shape.center, w.hazardRadius, nullptr, glm::vec3(0.0f)});
            stillRadius_ = std::max(stillRadius_, w.hazardRadius);
        }
    });
    finishHazards();
}

const std::vector<autoPlayerLookout::Catcher>& autoPlayerLookout::catchers() {
    if (catchersReady_) return catchers_;
    catchersReady_ = true;
    catchers_.clear();
    if (!pool_) return catchers_;
    update(platforms_);
    forEachLevel(platforms_, [&](const Watched& w) {
        if (meets(w, probe_)) catchers_.push_back({w.box.min, w.box.max});
    });
    return catchers_;
}

void autoPlayerLookout::finishHazards() {
    stillCount_ = hazards_.size();
    hazards_.insert(hazards_.end(), carried_.begin(), carried_.end());
}

void autoPlayerLookout::update(Watch& watch) {
    // Every frame, every collider: only the colliders that take part in physics are read, and
    // the one that has not changed since is left as it was read (nearly all of them). One that
    // does not take part is left as last read, to be looked at again once it does; the looks
    // pass over it meanwhile.
    Kept* const begin = watch.kept.data();
    Kept* const end = begin + watch.kept.size();
    for (Kept* k = begin; k != end; ++k) {
        if (!k->collider->inPhysics()) continue;
        if (k->read && k->transform->changes() == k->changes && k->collider->shapeChanges() == k->shapeChanges)
            continue;
        reread(watch, static_cast<std::uint32_t>(k - begin));
    }
}

void autoPlayerLookout::reread(Watch& watch, std::uint32_t index) {
    Kept& k = watch.kept[index];
    Watched& w = watch.watched[index];
    const bool wasRead = k.read;
    const float before = w.shape.center.y;
    refresh(w, k);
    watch.heightReach = std::max(watch.heightReach, w.heightReach);
    if (wasRead)
        move(watch, index, before);
    else
        place(watch, index);
}

template <class Visit>
void autoPlayerLookout::forEachLevel(const Watch& watch, Visit&& visit) const {
    // A shape out of the sphere's reach in height is left alone. The ones level with it are
    // found by halving, on bounds a little wider than any shape's own.
    const float cy = probe_.shape.center.y;
    const float across = probe_.shape.radius + probe_.slack;
    const float span = (across + watch.heightReach) * 1.001f + 1.0f;
    const Level* l = watch.levels.data() + (std::partition_point(watch.levels.begin(), watch.levels.end(),
                                                                 [&](const Level& at) { return at.y < cy - span; }) -
                                            watch.levels.begin());
    const Level* const end = watch.levels.data() + watch.levels.size();
    const Watched* const watched = watch.watched.data();
    for (; l != end && l->y <= cy + span; ++l) {
        if (std::abs(l->y - cy) > across + l->heightReach) continue;
        const Watched& w = watched[l->index];
        if (live(w, watch)) visit(w);
    }
}

void autoPlayerLookout::place(Watch& watch, std::uint32_t index) {
    // A centre that is no number meets nothing: it is kept out of the order.
    const float y = watch.watched[index].shape.center.y;
    if (std::isnan(y)) return;
    const auto at =
        std::partition_point(watch.levels.begin(), watch.levels.end(), [&](const Level& l) { return l.y <= y; });
    watch.levels.insert(at, {y, watch.watched[index].heightReach, index});
}

void autoPlayerLookout::move(Watch& watch, std::uint32_t index, float before) {
    const float y = watch.watched[index].shape.center.y;
    std::vector<Level>& levels = watch.levels;
    if (std::isnan(before)) {
        place(watch, index);
        return;
    }
    auto at = std::partition_point(levels.begin(), levels.end(), [&](const Level& l) { return l.y < before; });
    while (at != levels.end() && at->index != index) ++at;
    if (at == levels.end()) return;
    if (std::isnan(y)) {
        levels.erase(at);
        return;
    }
    // Most moves are short (a group carrying its sticks): the others step aside one by one.
    auto i = static_cast<std::size_t>(at - levels.begin());
    for (; i + 1 < levels.size() && levels[i + 1].y < y; ++i) levels[i] = levels[i + 1];
    for (; i > 0 && levels[i - 1].y > y; --i) levels[i] = levels[i - 1];
    levels[i] = {y, watch.watched[index].heightReach, index};
}

void autoPlayerLookout::lookThroughPhysics(bd::World& world, const glm::vec3& centre, float radius) {
    hazards_.clear();
    carried_.clear();
    catchers_.clear();
    stillRadius_ = 0.0f;
    catchersReady_ = true;
    bd::PhysicsWorld* physics = world.service<bd::PhysicsWorld>();
    if (physics) {
        for (bd::Collider* c : physics->overlapSphere(centre, radius, tntLayers)) {
            Watched w;
            w.collider = c;
            w.object = &c->sceneObject();
            w.transform = &w.object->transform();
            w.stick = w.object->getComponent<dynamiteScript>();
            Kept k;
            refresh(w, k);
            if (const groupOfTNTsScript* group = carrier(w)) {
                carried_.push_back(
                    {w.shape.center, w.hazardRadius, group, w.shape.center - group->transform().position()});
            } else {
                hazards_.push_back({w.shape.center, w.hazardRadius, nullptr, glm::vec3(0.0f)});
                stillRadius_ = std::max(stillRadius_, w.hazardRadius);
            }
        }
        for (bd::Collider* c : physics->overlapSphere(centre, radius, platformLayers)) {
            if (!c->isTrigger()) continue;
            const bd::Aabb box = c->bounds();
            catchers_.push_back({box.min, box.max});
        }
    }
    std::stable_sort(hazards_.begin(), hazards_.end(),
                     [](const Hazard& a, const Hazard& b) { return a.position.y < b.position.y; });
    finishHazards();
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
    Watch* watch = &platforms_;
    if (layers::inMask(tntLayers, collider.layer())) {
        w.stick = collider.sceneObject().getComponent<dynamiteScript>();
        watch = &sticks_;
    }
    watch->watched.push_back(w);
    watch->kept.push_back({w.transform, w.collider, 0, 0, false});
}

void autoPlayerLookout::refresh(Watched& w, Kept& kept) {
    w.shape = w.collider->worldShape();
    kept.read = true;
    kept.changes = w.transform->changes();
    kept.shapeChanges = w.collider->shapeChanges();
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

const groupOfTNTsScript* autoPlayerLookout::carrier(const Watched& w) {
    // The stick itself, or the stick its blast belongs to.
    const dynamiteScript* stick = w.stick;
    if (!stick && w.object->parent()) stick = w.object->parent()->getComponent<dynamiteScript>();
    if (stick && stick->dynamiteType == dynamiteScript::Type::group && stick->groupOfTNTsScriptRef &&
        stick->groupOfTNTsScriptRef->moving())
        return stick->groupOfTNTsScriptRef;
    return nullptr;
}
