#pragma once
// The 3D physics world, with the 2D world beside it. Colliders and rigid bodies join it when
// they are switched on with their object active and leave when switched off. Each step:
// kinematic bodies take their transforms, contacts are searched for the whole step, the new
// ones are delivered, dynamic bodies move, then the 2D world steps.
//
// Contacts: only pairs where at least one side moves with a rigid body are ever tested. A pair
// that starts to overlap makes one event, a trigger entry if either side is a trigger and a
// solid contact otherwise; it goes to the objects of both colliders and of their bodies.
//
// The world pays for what moves: it watches the transforms of its colliders and kinematic
// bodies (observer) and keeps a list of what to read again, so a collider that stays put is
// never re-read and a step over a still scene costs next to nothing.
#include <cstdint>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/teardown_sweep.h"
#include "platform/core/transform.h"
#include "platform/physics/body_store.h"
#include "platform/physics/chunk_list.h"
#include "platform/physics/collider_proxy.h"
#include "platform/physics/object_body_map.h"
#include "platform/physics/pair_set.h"
#include "platform/physics/pending_contact.h"
#include "platform/physics/physics_world_2d.h"
#include "platform/physics/raycast_hit.h"
#include "platform/physics/spatial_hash.h"

namespace bd {

class Collider;
class Rigidbody;
class SceneObject;
class World;

class PhysicsWorld final : private TransformWatcher, private TeardownSweep {
public:
    static constexpr std::uint32_t allLayers = 0xffffffffu;

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void step(float dt);

    glm::vec3 gravity() const { return gravity_; }
    void setGravity(const glm::vec3& gravity) { gravity_ = gravity; }
    // Edge of the broad phase's cells; only before the first collider joins.
    void setCellSize(float size) { grid_.setCellSize(size); }
    // A collider that jumps further than this in one step was put there, not moved: it is not
    // swept along the way.
    float maxSweepDistance() const { return maxSweepDistance_; }
    void setMaxSweepDistance(float distance) { maxSweepDistance_ = distance; }

    // Colliders as they are now (not as at the last step), always in the same order.
    std::vector<Collider*> overlapSphere(const glm::vec3& center, float radius, std::uint32_t layerMask = allLayers,
                                         bool includeTriggers = true);
    std::optional<RaycastHit> raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = 1e6f,
                                      std::uint32_t layerMask = allLayers, bool includeTriggers = true);

    PhysicsWorld2D& world2D() { return world2D_; }

    std::size_t colliderCount() const { return proxies_.size() - freeProxies_.size(); }
    std::size_t bodyCount() const { return bodies_.size(); }
    const BodyStore& bodies() const { return bodies_; }

private:
    friend class Collider;
    friend class Rigidbody;

    void add(Collider& collider);
    void remove(Collider& collider);
    // As remove, while `world` tears a scene down: its slot is free and it leaves the movers
    // when the teardown ends, once for all of them.
    void removeInTeardown(Collider& collider, World& world);
    void sweepAfterTeardown() override;
    void add(Rigidbody& body);
    void remove(Rigidbody& body);
    Rigidbody* bodyOf(const Collider& collider);
    void reshape(const Collider& collider);
    // The shape as placed at the last read, while it still holds; else null.
    const WorldShape* keptShape(const Collider& collider) const;
    // Places the collider's shape afresh and notes when.
    void placeShape(ColliderProxy& proxy);

    void setKinematic(Rigidbody& body, bool kinematic);
    // The colliders of ours on the subtree's transforms; the list is reused by the next call.
    const std::vector<Collider*>& collidersBelow(const Transform& root);

    // Watched transforms of colliders answer with the proxy's index, of kinematic bodies with
    // the body's slot and this bit.
    static constexpr std::uint32_t bodyWatch = 0x80000000u;
    void transformMoved(std::uint32_t id) override;
    void queue(std::uint32_t index);
    void queue(ColliderProxy& proxy, std::uint32_t index);
    void setMover(ColliderProxy& proxy, std::uint32_t index, bool mover);
    void watchKinematic(Rigidbody& body, bool watch);
    void queueKinematic(std::uint32_t slot);

    void refresh(ColliderProxy& proxy, std::uint32_t index);
    // Reads again every collider queued since the last time: moved, reshaped, switched on,
    // whose body may have changed, or still held by the grid at the reach of its last move.
    void refreshQueued();
    // Colliders join the grid when it is next asked, not when switched on: a pooled copy made
    // switched on and switched off at once, or a scene torn down, costs the grid nothing. Most
    // steps have nothing to join or leave: that is told here, without a call.
    void joinGrid() {
        if (!joining_.empty() || !leaving_.empty()) joinAndLeaveGrid();
    }
    void joinAndLeaveGrid();
    void join(ColliderProxy& proxy, std::uint32_t index);
    // A collider with no body seeks nothing: the grid pairs it only with a seeker that meets
    // it, and a query finds it only where it asks. Switched on by the thousand (a scene or a
    // set built), such colliders join a few hundred a step, in the order they came; one that
    // a seeker's bounds or a query meets joins before the grid is asked, so that the grid
    // answers as if all had joined at once.
    void joinWaiting(std::size_t most);
    void joinWaitingNear(const Aabb& area);
    // Colliders switched off leave the grid when it is next asked, so that a scene torn down
    // leaves it all at once.
    void leaveGrid();
    void takeKinematicMoves(float dt);
    void resolveBody(std::uint32_t index);
    bool bodyStillValid(const ColliderProxy& proxy) const;
    // Every collider of ours on a transform of the subtree, found through our watches.
    template <class F>
    void forEachColliderBelow(const Transform& root, F&& visit);
    void forgetBodiesBelow(SceneObject& root);
    // atEnd: the contact holds where both stand now, not only somewhere along the way.
    std::optional<ShapeContact> sweptContact(const ColliderProxy& a, const ColliderProxy& b, bool& atEnd) const;
    void findContacts();
    void testPair(const ColliderProxy& a, std::uint32_t ia, const ColliderProxy& b, std::uint32_t ib);
    void settle();
    void deliver();
    void integrate(float dt);
    bool mayFly(const Transform& transform) const;
    void respond();
    bool alive(const Collider* collider, std::uint32_t contactId) const;

    glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
    float maxSweepDistance_ = 50.0f;

    SpatialHash grid_;
    // By index; a collider's record stays where it is while thousands of others join.
    ChunkList<ColliderProxy, 256> proxies_;
    std::vector<std::uint32_t> freeProxies_;
    // Proxies to free at the teardown's end, in the order they went, with their transforms.
    struct Gone {
        std::uint32_t index;
        Transform* transform;
    };
    std::vector<Gone> goneInTeardown_;
    std::vector<std::uint32_t> unsettled_;
    std::vector<std::uint32_t> joining_;  // switched on since the grid was last asked
    std::vector<std::uint32_t> waiting_;  // with no body, not joined yet from waitingFrom_ on
    std::size_t waitingFrom_ = 0;
    Aabb waitingArea_;                      // holds every waiting one's reach
    std::vector<std::uint32_t> leaving_;    // switched off since then, in the order they went
    std::size_t inGrid_ = 0;                // proxies in the grid, leaving_ among them
    std::vector<std::uint32_t> toRefresh_;  // proxies marked queued, in the order they were
    std::vector<std::uint32_t> moverSet_;   // proxies with a body, in index order, kept as they change
    std::vector<std::uint32_t> movers_;     // moverSet_ as it was at the last search
    std::uint32_t nextContactId_ = 0;
    std::uint64_t searches_ = 0;

    // Every rigid body, by the index of its id (its slot): the order of the walk and of the
    // contact response.
    BodyStore bodies_;
    // Kinematic bodies whose transform moved, or that moved at the last step and may have
    // stopped: the ones whose velocity needs working out.
    std::vector<std::uint32_t> kinematicMoved_;
    std::vector<std::uint32_t> kinematicNext_;
    std::vector<bool> kinematicQueued_;   // by slot
    std::vector<const Transform*> walk_;  // scratch for subtree walks
    std::vector<Collider*> below_;
    std::vector<std::uint32_t> queryIds_;  // scratch for queries
    ObjectBodyMap bodyByObject_;

    // Pairs overlapping at the last search, by the pair's contact ids.
    PairSet touching_;
    PairSet touchingNow_;
    // Of those, the pairs that overlap where they stood: while neither moves, they still do.
    PairSet resting_;
    PairSet restingNow_;
    std::vector<PendingContact> pending_;

    PhysicsWorld2D world2D_;
};

}  // namespace bd
