#include "platform/physics/physics_world.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/shape_ray_hit.h"

namespace bd {
namespace {

// Enough samples for a sweep across a few hundred units at the thinnest sizes the game uses.
constexpr int maxSweepSamples = 64;
// Solid bodies are left this deep in what they rest on, so a resting contact stays one contact.
constexpr float penetrationSlop = 0.005f;
// Nothing in the game moves this fast; a body that does has been blown up by a bad push.
constexpr float maxSpeed = 1000.0f;
// Colliders with no body join the grid this many a step at most, unless something may meet them.
constexpr std::size_t joinsPerStep = 192;

std::uint64_t pairKey(std::uint32_t a, std::uint32_t b) {
    if (a > b) std::swap(a, b);
    return (std::uint64_t(a) << 32) | b;
}

bool inMask(std::uint32_t mask, int layer) { return layer >= 0 && layer < 32 && ((mask >> layer) & 1u); }

// Exactly +0 on every axis: what a kinematic body that stood still over a step reports, and
// keeps reporting while it stays still.
bool atRest(const glm::vec3& v) {
    auto plusZero = [](float f) { return f == 0.0f && !std::signbit(f); };
    return plusZero(v.x) && plusZero(v.y) && plusZero(v.z);
}

// A query run down the grid's entries in order, as large ones are, needs no sorting.
void sortIds(std::vector<std::uint32_t>& ids) {
    if (!std::is_sorted(ids.begin(), ids.end())) std::sort(ids.begin(), ids.end());
}

void insertSorted(std::vector<std::uint32_t>& list, std::uint32_t value) {
    list.insert(std::lower_bound(list.begin(), list.end(), value), value);
}

void eraseSorted(std::vector<std::uint32_t>& list, std::uint32_t value) {
    const auto it = std::lower_bound(list.begin(), list.end(), value);
    if (it != list.end() && *it == value) list.erase(it);
}

// The objects an event about this collider goes to: its own and its body's, once each.
std::array<SceneObject*, 2> recipientsOf(Collider& collider, Rigidbody* body) {
    SceneObject* own = &collider.sceneObject();
    SceneObject* bodyObject = body ? &body->sceneObject() : nullptr;
    return {own, bodyObject != own ? bodyObject : nullptr};
}

// By index and re-checking activity: a handler may switch the object off or add components.
template <class F>
void sendToComponents(SceneObject& object, F&& hook) {
    for (std::size_t i = 0; i < object.components().size(); ++i) {
        if (!object.activeInHierarchy()) return;
        hook(*object.components()[i]);
    }
}

}  // namespace

PhysicsWorld::PhysicsWorld() = default;

PhysicsWorld::~PhysicsWorld() {
    for (std::uint32_t i = 0; i < proxies_.size(); ++i) {
        ColliderProxy& p = proxies_[i];
        if (!p.collider) continue;
        p.collider->transform().removeWatcher(*this, i);
        p.collider->physics_ = nullptr;
    }
    bodies_.landAll();
    for (std::uint32_t index = 0; index < bodies_.indexCount(); ++index) {
        Rigidbody* b = bodies_.body(index);
        if (!b) continue;
        if (bodies_.kinematic(index)) watchKinematic(*b, false);
        b->traits_ = bodies_.traits(b->id_);
        b->physics_ = nullptr;
    }
}

// --- what to read again

void PhysicsWorld::transformMoved(std::uint32_t id) {
    if (id & bodyWatch)
        queueKinematic(id & ~bodyWatch);
    else
        queue(id);
}

void PhysicsWorld::queue(std::uint32_t index) { queue(proxies_[index], index); }

void PhysicsWorld::queue(ColliderProxy& p, std::uint32_t index) {
    if (p.queued) return;
    p.queued = true;
    toRefresh_.push_back(index);
}

void PhysicsWorld::setMover(ColliderProxy& p, std::uint32_t index, bool mover) {
    if (p.mover == mover) return;
    p.mover = mover;
    if (mover)
        insertSorted(moverSet_, index);
    else
        eraseSorted(moverSet_, index);
}

void PhysicsWorld::watchKinematic(Rigidbody& body, bool watch) {
    if (watch)
        body.transform().addWatcher(*this, body.id_.index | bodyWatch);
    else
        body.transform().removeWatcher(*this, body.id_.index | bodyWatch);
}

void PhysicsWorld::queueKinematic(std::uint32_t slot) {
    if (slot >= kinematicQueued_.size()) kinematicQueued_.resize(std::size_t(slot) + 1, false);
    if (kinematicQueued_[slot]) return;
    kinematicQueued_[slot] = true;
    kinematicMoved_.push_back(slot);
}

// --- membership

// Everything it calls inlined: a set built switches hundreds on in one frame, and the calls
// of the lists it appends to and the shape it places cost about what their work does.
[[gnu::flatten]] void PhysicsWorld::add(Collider& collider) {
    leaveGrid();  // the slot taken below may be one still leaving
    std::uint32_t index;
    if (!freeProxies_.empty()) {
        index = freeProxies_.back();
        freeProxies_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(proxies_.size());
        proxies_.emplace_back();
    }
    ColliderProxy& p = proxies_[index];
    const bool queued = p.queued;                              // a slot left in the list by the collider before
    std::vector<const Transform*> chain = std::move(p.chain);  // its memory, for the walk below
    p = ColliderProxy{};
    p.queued = queued;
    p.chain = std::move(chain);
    p.collider = &collider;
    p.contactId = ++nextContactId_;
    collider.physics_ = this;
    collider.proxy_ = index;
    p.transform = &collider.transform();
    resolveBody(index);
    p.matrix = p.transform->localToWorld();
    collider.transform().addWatcher(*this, index);
    placeShape(p);
    p.bounds = p.shape.bounds();
    // A collider switched on is placed, not swept from wherever it was before; that holds for
    // wherever it is put until the next search too (a fresh object is made, then moved).
    p.sweepFrom = p.shape.center;
    p.joinedBefore = searches_;
    p.reach = p.bounds;
    joining_.push_back(index);
    // Not searched yet: nothing known about its pairs. One with no body settles as it is put:
    // its pairs are a mover's, and they start afresh under its new contact id anyway.
    if (p.body) {
        p.settled = false;
        unsettled_.push_back(index);
    }
    // Read again before the search: the grid learns then whether it seeks. One with no body
    // seeks nothing, and its watch, armed above, tells of any move from here on.
    if (p.body) queue(p, index);
}

void PhysicsWorld::remove(Collider& collider) {
    const std::uint32_t index = collider.proxy_;
    ColliderProxy& p = proxies_[index];
    if (p.inGrid) leaving_.push_back(index);
    p.inGrid = false;
    collider.transform().removeWatcher(*this, index);
    setMover(p, index, false);
    p.collider = nullptr;
    p.body = nullptr;
    p.chain.clear();
    freeProxies_.push_back(index);
    collider.physics_ = nullptr;
}

void PhysicsWorld::removeInTeardown(Collider& collider, World& world) {
    const std::uint32_t index = collider.proxy_;
    ColliderProxy& p = proxies_[index];
    if (p.inGrid) leaving_.push_back(index);
    p.inGrid = false;
    // Its watch stays until the sweep: most transforms go with their colliders.
    p.collider = nullptr;
    p.body = nullptr;
    p.chain.clear();
    if (goneInTeardown_.empty()) world.sweepAfterTeardown(*this);
    goneInTeardown_.push_back({index, &collider.transform()});
    collider.physics_ = nullptr;
}

void PhysicsWorld::sweepAfterTeardown() {
    // The slots come free in the order their colliders went, as one remove after another.
    std::erase_if(moverSet_, [&](std::uint32_t index) { return !proxies_[index].collider; });
    for (const Gone& gone : goneInTeardown_) {
        proxies_[gone.index].mover = false;
        if (!gone.transform->sceneObject().destroyed()) gone.transform->removeWatcher(*this, gone.index);
        freeProxies_.push_back(gone.index);
    }
    goneInTeardown_.clear();
}

void PhysicsWorld::add(Rigidbody& body) {
    Transform& t = body.transform();
    const BodyTraits traits = body.traits_;
    body.id_ = bodies_.add(body, t, traits);
    body.physics_ = this;
    // Only a kinematic body's velocity is read from where it stood.
    if (traits.kinematic) {
        bodies_.setLastPosition(body.id_.index, t.position());
        watchKinematic(body, true);
    }
    // A dynamic body above a flying one moves it: the flights are checked again.
    if (!traits.kinematic && !t.children().empty()) bodies_.landAll();
    bodyByObject_.insert(body);
    forgetBodiesBelow(body.sceneObject());
}

void PhysicsWorld::remove(Rigidbody& body) {
    body.traits_ = bodies_.traits(body.id_);
    if (body.traits_.kinematic) watchKinematic(body, false);
    bodies_.remove(body.id_);
    body.physics_ = nullptr;
    bodyByObject_.erase(body);
    forgetBodiesBelow(body.sceneObject());
}

// --- which body a collider moves with

void PhysicsWorld::setKinematic(Rigidbody& body, bool kinematic) {
    // Either way it starts at rest where it stands.
    bodies_.setKinematic(body.id_, kinematic);
    bodies_.stop(body.id_);
    bodies_.setLastPosition(body.id_.index, body.transform().position());
    watchKinematic(body, kinematic);
    if (!kinematic && !body.transform().children().empty()) bodies_.landAll();
}

template <class F>
void PhysicsWorld::forEachColliderBelow(const Transform& root, F&& visit) {
    walk_.clear();
    walk_.push_back(&root);
    while (!walk_.empty()) {
        const Transform* t = walk_.back();
        walk_.pop_back();
        t->forEachWatch(*this, [&](std::uint32_t id) {
            if (!(id & bodyWatch)) visit(id);
        });
        for (const Transform* child : t->children()) walk_.push_back(child);
    }
}

const std::vector<Collider*>& PhysicsWorld::collidersBelow(const Transform& root) {
    below_.clear();
    // A collider gone in a teardown still under way is no longer ours.
    forEachColliderBelow(root, [&](std::uint32_t index) {
        if (Collider* c = proxies_[index].collider) below_.push_back(c);
    });
    return below_;
}

void PhysicsWorld::forgetBodiesBelow(SceneObject& root) {
    // A leaf that holds no collider of ours, as a pooled piece: nothing below to forget.
    const Transform& t = root.transform();
    if (t.childCount() == 0 && !t.watchedBy(*this)) return;
    forEachColliderBelow(t, [&](std::uint32_t index) {
        ColliderProxy& p = proxies_[index];
        p.bodyKnown = false;
        queue(p, index);
    });
}

void PhysicsWorld::resolveBody(std::uint32_t index) {
    ColliderProxy& p = proxies_[index];
    p.chain.clear();
    p.body = nullptr;
    p.chainEndsAtRoot = false;
    const SceneObject* o = &p.transform->sceneObject();
    for (;;) {
        if (Rigidbody* body = bodyByObject_.find(o)) {
            p.body = body;
            break;
        }
        const Transform* parent = o->transform().parent();
        if (!parent) {
            p.chainEndsAtRoot = true;
            break;
        }
        p.chain.push_back(parent);
        o = &parent->sceneObject();
    }
    p.bodyKnown = true;
    setMover(p, index, p.collider && p.body);
}

bool PhysicsWorld::bodyStillValid(const ColliderProxy& p) const {
    if (!p.bodyKnown) return false;
    const Transform* t = p.transform->parent();
    for (const Transform* expected : p.chain) {
        if (t != expected) return false;
        t = t->parent();
    }
    return !p.chainEndsAtRoot || t == nullptr;
}

Rigidbody* PhysicsWorld::bodyOf(const Collider& collider) {
    ColliderProxy& p = proxies_[collider.proxy_];
    if (!bodyStillValid(p)) resolveBody(collider.proxy_);
    return p.body;
}

void PhysicsWorld::reshape(const Collider& collider) {
    ColliderProxy& p = proxies_[collider.proxy_];
    p.reshaped = true;
    queue(p, collider.proxy_);
}

void PhysicsWorld::placeShape(ColliderProxy& p) {
    p.shape = p.collider->placeShape();
    // Placing read the transform: it is worked out, and any change from here on counts.
    p.shapeChanges = p.transform->changes();
    p.shapeKept = true;
}

const WorldShape* PhysicsWorld::keptShape(const Collider& collider) const {
    const ColliderProxy& p = proxies_[collider.proxy_];
    const bool holds = p.shapeKept && !p.reshaped && p.shapeChanges == p.transform->changes();
    return holds ? &p.shape : nullptr;
}

// --- the step

void PhysicsWorld::refresh(ColliderProxy& p, std::uint32_t index) {
    if (!p.inGrid) join(p, index);  // waiting still: read again, it is in the grid from now on
    if (!bodyStillValid(p)) resolveBody(index);
    if (p.seeking != (p.body != nullptr)) {
        p.seeking = p.body != nullptr;  // only colliders that move look for contacts
        grid_.setSeeking(index, p.seeking);
    }
    const glm::mat4& m = p.transform->localToWorld();
    bool same = m == p.matrix && !p.reshaped;
    if (!same) {
        p.matrix = m;
        p.reshaped = false;
        // A size set again to what it was, or a turn of a sphere, leaves the shape as it was.
        const WorldShape before = p.shape;
        placeShape(p);
        same = p.shape == before;
    }
    if (same) {
        if (p.gridBehind) {
            grid_.update(index, p.reach, p.placement);
            p.gridBehind = false;
        }
        return;
    }
    p.bounds = p.shape.bounds();
    glm::vec3 move = p.shape.center - p.sweepFrom;
    if (p.joinedBefore == searches_ || !(glm::dot(move, move) <= maxSweepDistance_ * maxSweepDistance_)) {
        p.sweepFrom = p.shape.center;  // put there, not moved there
        move = glm::vec3(0.0f);
    }
    p.reach = move == glm::vec3(0.0f) ? p.bounds : p.bounds.merged(p.bounds.translated(-move));
    grid_.update(index, p.reach, p.placement);
    p.gridBehind = false;
    if (p.settled) {
        p.settled = false;
        unsettled_.push_back(index);
    }
}

void PhysicsWorld::leaveGrid() {
    if (leaving_.empty()) return;
    if (leaving_.size() == inGrid_) {
        grid_.removeAll();
        for (std::uint32_t index : leaving_) proxies_[index].placement = {};
    } else {
        for (std::uint32_t index : leaving_) grid_.remove(index, proxies_[index].placement);
    }
    inGrid_ -= leaving_.size();
    leaving_.clear();
}

void PhysicsWorld::join(ColliderProxy& p, std::uint32_t index) {
    grid_.insert(index, p.reach, p.placement);
    p.inGrid = true;
    ++inGrid_;
}

void PhysicsWorld::joinAndLeaveGrid() {
    leaveGrid();
    for (std::uint32_t index : joining_) {
        ColliderProxy& p = proxies_[index];
        if (!p.collider || p.inGrid) continue;
        if (p.body) {
            join(p, index);
            continue;
        }
        // With no body it seeks nothing: it waits (joinWaiting).
        if (waitingFrom_ == waiting_.size()) waitingArea_ = p.reach;
        waiting_.push_back(index);
        waitingArea_ = waitingArea_.merged(p.reach);
    }
    joining_.clear();
}

void PhysicsWorld::joinWaiting(std::size_t most) {
    for (; most > 0 && waitingFrom_ < waiting_.size(); ++waitingFrom_) {
        const std::uint32_t index = waiting_[waitingFrom_];
        ColliderProxy& p = proxies_[index];
        if (!p.collider || p.inGrid) continue;
        join(p, index);
        --most;
    }
    if (waitingFrom_ == waiting_.size()) {
        waiting_.clear();
        waitingFrom_ = 0;
    }
}

void PhysicsWorld::joinWaitingNear(const Aabb& area) {
    if (waitingFrom_ == waiting_.size() || !waitingArea_.overlaps(area)) return;
    for (std::size_t k = waitingFrom_; k < waiting_.size(); ++k) {
        const std::uint32_t index = waiting_[k];
        ColliderProxy& p = proxies_[index];
        if (p.collider && !p.inGrid && p.reach.overlaps(area)) join(p, index);
    }
}

// The step's parts stay out of line: inlined into it, they left the integration around them
// slower (some 15,000 instructions a blast frame, measured).
[[gnu::noinline]] void PhysicsWorld::refreshQueued() {
    joinGrid();
    for (std::size_t k = 0; k < toRefresh_.size(); ++k) {
        const std::uint32_t index = toRefresh_[k];
        ColliderProxy& p = proxies_[index];
        if (!p.queued) continue;
        p.queued = false;
        if (p.collider) refresh(p, index);
    }
    toRefresh_.clear();
}

std::optional<ShapeContact> PhysicsWorld::sweptContact(const ColliderProxy& a, const ColliderProxy& b,
                                                       bool& atEnd) const {
    const glm::vec3 da = a.shape.center - a.sweepFrom;
    const glm::vec3 db = b.shape.center - b.sweepFrom;
    // Samples no further apart than the two could overlap along the way.
    const float spacing = a.shape.thinnest() + b.shape.thinnest();
    const glm::vec3 relative = da - db;
    const float distance2 = glm::dot(relative, relative);
    if (distance2 <= spacing * spacing) {
        // Too short a move to pass anything: one look where both stand now.
        atEnd = true;
        return ShapeContact::between(a.shape, b.shape);
    }
    const float distance = std::sqrt(distance2);
    int samples = 1;
    if (distance > 0.0f) {
        samples = spacing > 0.0f ? static_cast<int>(std::min<float>(maxSweepSamples, std::ceil(distance / spacing)))
                                 : maxSweepSamples;
        samples = std::max(1, samples);
    }
    for (int k = 1; k <= samples; ++k) {
        const float back = 1.0f - float(k) / float(samples);
        const WorldShape sa = back > 0.0f ? a.shape.movedBy(-da * back) : a.shape;
        const WorldShape sb = back > 0.0f ? b.shape.movedBy(-db * back) : b.shape;
        if (auto contact = ShapeContact::between(sa, sb)) {
            atEnd = k == samples;
            return contact;
        }
    }
    return std::nullopt;
}

[[gnu::noinline]] void PhysicsWorld::findContacts() {
    touchingNow_.clear();
    restingNow_.clear();
    movers_.assign(moverSet_.begin(), moverSet_.end());
    // What the seekers may meet is in the grid before it pairs them.
    if (waitingFrom_ != waiting_.size()) grid_.forEachSeeker([&](const Aabb& area) { joinWaitingNear(area); });
    // Inlined wherever the grid finds a pair: a call per pair costs about what its test does.
    grid_.pairs([&](std::uint32_t x, std::uint32_t y) __attribute__((always_inline)) {
        const ColliderProxy& px = proxies_[x];
        const ColliderProxy& py = proxies_[y];
        if (px.body == py.body) return;
        // Seen from the mover, the one with the lower slot when both move.
        if (px.body && (!py.body || x < y))
            testPair(px, x, py, y);
        else
            testPair(py, y, px, x);
    });
    // Found in grid order; delivered in slot order.
    std::sort(pending_.begin(), pending_.end(),
              [](const PendingContact& p, const PendingContact& q) { return p.order < q.order; });
    touching_.swap(touchingNow_);
    resting_.swap(restingNow_);
    ++searches_;
}

void PhysicsWorld::testPair(const ColliderProxy& a, std::uint32_t ia, const ColliderProxy& b, std::uint32_t ib) {
    const std::uint64_t key = pairKey(a.contactId, b.contactId);
    // Overlapping where they stood at the last search and neither has changed since.
    if (a.settled && b.settled && resting_.contains(key)) {
        touchingNow_.insert(key);
        restingNow_.insert(key);
        return;
    }
    bool atEnd = false;
    const auto contact = sweptContact(a, b, atEnd);
    if (!contact) return;
    touchingNow_.insert(key);
    if (atEnd) restingNow_.insert(key);
    if (touching_.contains(key)) return;
    PendingContact e;
    e.a = a.collider;
    e.b = b.collider;
    e.aId = a.contactId;
    e.bId = b.contactId;
    e.trigger = a.collider->isTrigger() || b.collider->isTrigger();
    e.contact = *contact;
    e.relativeVelocity = a.body->velocity() - (b.body ? b.body->velocity() : glm::vec3(0.0f));
    e.order = (std::uint64_t(ia) << 32) | ib;
    pending_.push_back(e);
}

[[gnu::noinline]] void PhysicsWorld::settle() {
    for (std::uint32_t index : unsettled_) {
        ColliderProxy& p = proxies_[index];
        if (!p.collider || p.settled) continue;
        // Put there and not moved since (a whole scene just built): the grid holds these
        // bounds already, or takes them when it waits no more, and a read would find nothing
        // to do.
        const bool asHeld = !p.inGrid || (p.reach.min == p.bounds.min && p.reach.max == p.bounds.max);
        p.sweepFrom = p.shape.center;
        p.reach = p.bounds;
        p.settled = true;
        if (asHeld) continue;
        // The grid keeps the wider reach until the next refresh: most that moved move again,
        // and one update then does for both.
        p.gridBehind = true;
        queue(p, index);
    }
    unsettled_.clear();
}

bool PhysicsWorld::alive(const Collider* collider, std::uint32_t contactId) const {
    if (collider->physics_ != this) return false;
    const ColliderProxy& p = proxies_[collider->proxy_];
    return p.collider == collider && p.contactId == contactId;
}

void PhysicsWorld::deliver() {
    std::vector<PendingContact> events;
    events.swap(pending_);
    for (const PendingContact& e : events) {
        // A collider switched off by an earlier handler takes part in nothing more.
        if (!alive(e.a, e.aId) || !alive(e.b, e.bId)) continue;
        Collider& a = *e.a;
        Collider& b = *e.b;
        Rigidbody* bodyA = a.attachedRigidbody();
        Rigidbody* bodyB = b.attachedRigidbody();
        const auto toA = recipientsOf(a, bodyA);
        const auto toB = recipientsOf(b, bodyB);
        if (e.trigger) {
            for (SceneObject* o : toA)
                if (o) sendToComponents(*o, [&](Component& c) { c.onTriggerEnter(b); });
            for (SceneObject* o : toB)
                if (o) sendToComponents(*o, [&](Component& c) { c.onTriggerEnter(a); });
            continue;
        }
        const Collision seenByA{
            &b, bodyB, &b.sceneObject(), &a, e.contact.point, -e.contact.normal, e.relativeVelocity};
        const Collision seenByB{
            &a, bodyA, &a.sceneObject(), &b, e.contact.point, e.contact.normal, -e.relativeVelocity};
        for (SceneObject* o : toA)
            if (o) sendToComponents(*o, [&](Component& c) { c.onCollisionEnter(seenByA); });
        for (SceneObject* o : toB)
            if (o) sendToComponents(*o, [&](Component& c) { c.onCollisionEnter(seenByB); });
    }
    events.clear();
    if (pending_.empty()) pending_.swap(events);  // keep the capacity
}

bool PhysicsWorld::mayFly(const Transform& t) const {
    // A body with no collider of ours on it or below touches nothing; with no dynamic body above
    // it, nothing else this step moves it.
    if (!t.parent() || !t.children().empty() || t.watchedBy(*this)) return false;
    for (const Transform* above = t.parent(); above; above = above->parent()) {
        const Rigidbody* body = bodyByObject_.find(&above->sceneObject());
        if (body && body->physics_ == this && !body->isKinematic()) return false;
    }
    return true;
}

void PhysicsWorld::integrate(float dt) {
    const BodyStore::Step step{dt, gravity_, maxSpeed};
    bodies_.settle();  // the last step's, if nobody needed it since
    // Kinematic bodies carry no force: pushes do nothing to them. The walk is in id order; the
    // ones that take off leave it, the others move on their own, then all those in flight.
    std::vector<std::uint32_t>& walk = bodies_.grounded();
    std::size_t kept = 0;
    for (std::size_t n = 0; n < walk.size(); ++n) {
        const std::uint32_t index = walk[n];
        if (mayFly(bodies_.transform(index)) && bodies_.takeOff(index, dt)) continue;
        walk[kept++] = index;
        bodies_.moveGrounded(index, step);
    }
    walk.resize(kept);
    bodies_.moveFlying(step);
}

void PhysicsWorld::respond() {
    // Passes go on while some solid collider's dynamic body has passes left. A pass that pushes
    // nothing leaves every pose and velocity as it found them, so the passes after it would
    // find the same and push nothing either: the work ends there.
    std::vector<std::uint32_t>& near = queryIds_;
    for (int pass = 0;; ++pass) {
        bool pushed = false;
        for (std::uint32_t index : movers_) {
            Collider* const collider = proxies_[index].collider;
            if (!collider) continue;
            Collider& ca = *collider;
            if (ca.isTrigger()) continue;
            Rigidbody* a = bodyOf(ca);
            if (!a || a->physics_ != this || bodies_.kinematic(a->id_.index) ||
                pass >= bodies_.solverIterations(a->id_.index))
                continue;
            WorldShape sa = ca.worldShape();
            near.clear();
            joinWaitingNear(sa.bounds());
            grid_.query(sa.bounds(), [&](std::uint32_t id) { near.push_back(id); });
            sortIds(near);
            for (std::uint32_t id : near) {
                const ColliderProxy& pb = proxies_[id];
                if (!pb.collider) continue;
                Collider& cb = *pb.collider;
                if (cb.isTrigger()) continue;
                Rigidbody* b = bodyOf(cb);
                if (b == a) continue;
                const bool bMoves = b && b->physics_ == this && !bodies_.kinematic(b->id_.index);
                if (bMoves && b->id_.index < a->id_.index) continue;  // that pair is pushed from b's side
                const WorldShape sb = bMoves ? cb.worldShape() : pb.shape;
                const auto contact = ShapeContact::between(sb, sa);
                if (!contact || contact->depth <= penetrationSlop) continue;
                pushed = true;
                const float inverseA = 1.0f / a->mass();
                const float inverseB = bMoves ? 1.0f / b->mass() : 0.0f;
                const glm::vec3 n = contact->normal;  // towards a
                const float push = (contact->depth - penetrationSlop) / (inverseA + inverseB);
                Transform& ta = a->transform();
                ta.setPosition(ta.position() + n * (push * inverseA));
                if (bMoves) b->transform().setPosition(b->transform().position() - n * (push * inverseB));
                const glm::vec3 aVelocity = bodies_.velocity(a->id_);
                const glm::vec3 bVelocity = b ? bodies_.velocity(b->id_) : glm::vec3(0.0f);
                const float closing = glm::dot(aVelocity - bVelocity, n);
                if (closing < 0.0f) {
                    const float impulse = -closing / (inverseA + inverseB);
                    bodies_.setVelocity(a->id_, aVelocity + n * (impulse * inverseA));
                    if (bMoves) bodies_.setVelocity(b->id_, bVelocity - n * (impulse * inverseB));
                }
                sa = ca.worldShape();
            }
        }
        if (!pushed) return;
    }
}

void PhysicsWorld::takeKinematicMoves(float dt) {
    kinematicNext_.clear();
    for (std::uint32_t slot : kinematicMoved_) {
        kinematicQueued_[slot] = false;
        const std::optional<glm::vec3> velocity = bodies_.takeKinematicMove(slot, dt);
        // Still moving: looked at next step too, when it may have stopped.
        if (velocity && !atRest(*velocity)) kinematicNext_.push_back(slot);
    }
    kinematicMoved_.clear();
    for (std::uint32_t slot : kinematicNext_) queueKinematic(slot);
}

void PhysicsWorld::step(float dt) {
    if (!(dt > 0.0f)) return;
    takeKinematicMoves(dt);
    refreshQueued();
    joinWaiting(joinsPerStep);
    findContacts();
    settle();
    deliver();
    integrate(dt);
    joinGrid();  // switched on by a contact's handler
    respond();
    world2D_.step(dt);
}

// --- queries

std::vector<Collider*> PhysicsWorld::overlapSphere(const glm::vec3& center, float radius, std::uint32_t layerMask,
                                                   bool includeTriggers) {
    refreshQueued();
    const WorldShape probe = WorldShape::sphere(center, std::max(0.0f, radius));
    const Aabb area = probe.bounds();
    std::vector<std::uint32_t>& ids = queryIds_;
    ids.clear();
    joinWaitingNear(area);
    grid_.query(area, [&](std::uint32_t id) { ids.push_back(id); });
    sortIds(ids);
    std::vector<Collider*> found;
    for (std::uint32_t id : ids) {
        const ColliderProxy& p = proxies_[id];
        if (!inMask(layerMask, p.collider->layer()) || (!includeTriggers && p.collider->isTrigger())) continue;
        if (p.bounds.overlaps(area) && ShapeContact::between(probe, p.shape)) found.push_back(p.collider);
    }
    return found;
}

std::optional<RaycastHit> PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                                std::uint32_t layerMask, bool includeTriggers) {
    const float length = glm::length(direction);
    if (!(length > 1e-9f) || !(maxDistance >= 0.0f)) return std::nullopt;
    refreshQueued();
    const glm::vec3 unit = direction / length;
    const float reachDistance = std::min(maxDistance, 1e6f);
    const glm::vec3 end = origin + unit * reachDistance;
    const Aabb area{glm::min(origin, end), glm::max(origin, end)};
    std::vector<std::uint32_t>& ids = queryIds_;
    ids.clear();
    joinWaitingNear(area);
    grid_.query(area, [&](std::uint32_t id) { ids.push_back(id); });
    sortIds(ids);
    std::optional<RaycastHit> best;
    for (std::uint32_t id : ids) {
        const ColliderProxy& p = proxies_[id];
        if (!inMask(layerMask, p.collider->layer()) || (!includeTriggers && p.collider->isTrigger())) continue;
        if (!p.bounds.overlaps(area)) continue;
        const auto hit = ShapeRayHit::cast(p.shape, origin, unit, reachDistance);
        if (!hit || (best && hit->distance >= best->distance)) continue;
        best = RaycastHit{p.collider, p.body, hit->point, hit->normal, hit->distance};
    }
    return best;
}

}  // namespace bd
