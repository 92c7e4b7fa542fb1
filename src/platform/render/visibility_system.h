#pragma once
// Which renderers the cameras see. Each frame, after the late phase, the renderers are held
// against every active camera; one that was seen and is seen by none any more tells the
// components of its object (onBecameInvisible), after the pass, in registration order. Camera
// maths only: it runs headless too.
//
// It pays for what moved, not for what exists. Each renderer's world bounds sit in a dense
// array, re-derived only when its transform tells it moved (observer) or its mesh changed.
// Renderers at rest sit in a spatial partition, a grid of coarse groups with bounds around
// their members, and blocks of groups above them: a block or group wholly inside a view or
// wholly outside all of them is decided at once, only the groups a view's edge crosses are
// looked at one by one, and none at all while the views stay as they were. A renderer that moved is held on its own
// until it has been still for a frame, and read by every pass rather than told of every move while it flies.
// One whose transform's pose is kept by a body in flight (a flying piece) rides with it: what
// the system keeps of it sits in the body store's lanes beside the pose (PoseRider), and the
// pass walks those lanes four at a time, pose to verdict, with nothing read elsewhere.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/pose_home.h"
#include "platform/core/teardown_sweep.h"
#include "platform/core/transform.h"
#include "platform/core/wide.h"
#include "platform/render/camera.h"
#include "platform/render/view_planes.h"

namespace bd {

class MeshRenderer;
class ParticleSystem;
class World;

class VisibilitySystem final : private TransformWatcher, private TeardownSweep, private PoseRider {
public:
    // `groupSize`: the side of a grid cell, in world units.
    explicit VisibilitySystem(float groupSize = 8.0f);
    VisibilitySystem(const VisibilitySystem&) = delete;
    VisibilitySystem& operator=(const VisibilitySystem&) = delete;
    ~VisibilitySystem();

    void add(MeshRenderer& renderer);
    void remove(MeshRenderer& renderer);
    // As remove, while `world` tears a scene down: the renderer is only marked as gone, and
    // the lists and groups close up once for all of them when the teardown ends.
    void removeInTeardown(MeshRenderer& renderer, World& world);
    // The renderer's mesh changed: its bounds are re-derived.
    void boundsChanged(MeshRenderer& renderer);
    void add(Camera& camera);
    void remove(Camera& camera);
    // Particle effects of active objects, for the renderer to animate.
    void add(ParticleSystem& particles);
    void remove(ParticleSystem& particles);

    void update();

    // The renderers whose bounds lie at least partly inside `frustum`, in registration order,
    // from the same groups: the draw lists are built from these.
    void collectInside(const Camera::Frustum& frustum, std::vector<MeshRenderer*>& out);

    const std::vector<Camera*>& cameras() const { return cameras_; }
    std::size_t rendererCount() const { return renderers_.size(); }
    const std::vector<MeshRenderer*>& renderers() const { return renderers_; }
    const std::vector<ParticleSystem*>& particleSystems() const { return particleSystems_; }

private:
    struct Bounds {
        glm::vec3 min;
        glm::vec3 max;
    };
    enum class Seen : std::uint8_t { none, all, some };  // of a group's members
    enum class Verdict : std::uint8_t { inside, outside, crossing };
    struct Group {
        Bounds bounds;                       // holds every member's; tightened when walked
        std::vector<std::uint32_t> members;  // slots
        Seen seen = Seen::none;
        std::uint32_t block = 0;
    };
    // A coarser cell: a block of groups, decided at once in the same way.
    struct Block {
        Bounds bounds;  // holds every group's
        std::vector<std::uint32_t> groups;
        std::uint32_t count[3] = {0, 0, 0};  // its groups with members, by what they see
        Seen seen() const;
        bool empty() const { return count[0] + count[1] + count[2] == 0; }
    };
    // Per handle, the name a renderer goes by while registered (its watch id).
    struct Entry {
        std::uint32_t slot = 0;
        std::uint32_t group = 0;   // loose, riding, or the group it rests in
        std::uint32_t place = 0;   // in the group's members, or in loose_
        std::uint32_t tellAt = 0;  // 1 + its place in leaving_ while it waits to be told
        bool queued = false;       // in moved_
        bool live = false;
    };
    static constexpr std::uint32_t loose = ~std::uint32_t{0};
    static constexpr std::uint32_t riding = loose - 1;

    void transformMoved(std::uint32_t handle) override;
    // --- riders: loose renderers whose poses are kept by bodies in flight
    // False where another renderer of the object rides with it already.
    bool startRide(std::uint32_t slot);
    // Out of the rider's lanes, back to the loose ones, with the bounds found there.
    void endRide(std::uint32_t slot, const RiderLanes& lanes, unsigned lane);
    void stopRiding(std::uint32_t slot);
    void rideEnded(std::uint32_t handle, const RiderLanes& lanes, unsigned lane) override;
    void rideBlocks(const PoseBlocks& poses, RiderLanes* lanes, std::size_t count) override;
    void rideBlock(const PoseBlocks& poses, std::size_t block, RiderLanes& lanes);
    void homeGone(PoseHome& home) override;
    void sweepAfterTeardown() override;
    // A renderer gone in a teardown whose transform stays must not tell this system any more.
    void stopWatchingIfItStays(std::uint32_t slot);
    // Every dense per-slot array at once: a renderer's place taken by another, and the length.
    void moveSlot(std::uint32_t from, std::uint32_t to);
    void resizeSlots(std::size_t count);
    void popSlot();  // the last one's
    void refreshMoved();
    // Four moving renderers from loose_[i] on, held against the views together; returns where
    // the pass goes on.
    std::size_t passFour(std::size_t i, bool viewsMoved);
    // A loose one, not watched, whose bounds as kept are the ones its transform gives now.
    bool unchanged(std::uint32_t slot) const;
    // A loose one still for a frame: watched from now on, and resting after the walk.
    void rest(std::uint32_t slot);
    using Cuts = std::vector<std::uint8_t>;  // per view: the planes still to be asked
    bool seenThrough(const Bounds& bounds, const Cuts& cuts) const;
    // Bit k: seenThrough of the bounds of slots[k], for four at once; their corners in lanes.
    unsigned seenThroughFour(const std::uint32_t* slots, const Cuts& cuts, Float4 low[3], Float4 high[3]) const;
    void setSeen(std::uint32_t slot, bool seen);
    Verdict judge(const Bounds& bounds, const Cuts& outer, Cuts& cuts) const;
    void decide(Block& block);
    void decide(Group& group);
    void walk(Group& group, Verdict verdict, const Cuts& cuts);
    void setSeen(Group& group, Seen seen);
    std::uint32_t groupAt(std::uint64_t cell);  // made where there is none yet
    void settle(std::uint32_t slot);
    void settle(std::uint32_t slot, std::uint32_t group);
    // Every one of `slots` to rest, in that order.
    void settleAll(const std::vector<std::uint32_t>& slots);
    void leaveGroup(std::uint32_t slot);
    void leaveLoose(std::uint32_t slot);
    void tell();
    Entry& entryOf(std::uint32_t slot) { return entries_[handles_[slot]]; }
    bool registered(const MeshRenderer& renderer) const;

    float groupSize_;
    // Dense, by slot: registration order, swap-removal.
    std::vector<MeshRenderer*> renderers_;
    std::vector<const Transform*> transforms_;  // the renderers', read by every pass while they move
    std::vector<Bounds> bounds_;
    std::vector<std::uint32_t> movedAt_;  // the pass that follows its last move
    // Its transform's count of changes when a pass last worked its bounds out from it: while
    // that stays, so do the bounds (no news of a move or a new mesh since: movedAt_).
    std::vector<std::uint32_t> readAt_;
    std::vector<std::uint8_t> watched_;  // told of its moves; otherwise read by every pass
    std::vector<std::uint32_t> handles_;

    std::vector<Entry> entries_;
    std::vector<std::uint32_t> freeHandles_;
    std::vector<std::uint32_t> moved_;  // handles
    std::vector<std::uint32_t> loose_;  // slots of renderers that moved lately
    std::vector<Group> groups_;
    std::unordered_map<std::uint64_t, std::uint32_t> groupAt_;  // grid cell -> group
    std::vector<Block> blocks_;
    std::unordered_map<std::uint64_t, std::uint32_t> blockAt_;
    std::uint32_t pass_ = 0;

    std::vector<Camera*> cameras_;
    std::vector<ParticleSystem*> particleSystems_;
    std::vector<Camera::Frustum> frusta_;
    std::vector<Camera::Frustum> lastFrusta_;
    std::vector<ViewPlanes> views_;  // frusta_, laid out for the renderers that move
    bool groupsDecide_ = true;
    Cuts allCuts_, blockCuts_, groupCuts_;
    std::vector<std::uint32_t> leavingSlots_;
    std::vector<MeshRenderer*> leaving_;
    std::vector<std::uint32_t> found_;
    std::vector<std::uint8_t> marks_;
    std::size_t gone_ = 0;                    // renderers marked as gone in a teardown, not swept yet
    std::vector<std::uint32_t> sweptTo_;      // per slot, where the sweep moves it
    std::vector<PoseHome*> homes_;            // of the riders
    bool viewsMoved_ = false;                 // in this pass
    const ViewPlanes* collecting_ = nullptr;  // the view the riders are found in, for the draw lists
    std::vector<std::uint32_t> toSettle_;     // riders still for a frame, by handle
    std::vector<std::uint32_t> toRest_;       // loose ones still for a frame, by slot
    std::vector<std::uint32_t> restGroups_;   // scratch for settleAll: the group of each
    std::vector<std::uint32_t> restCounts_;   // and how many join each group, by group
    std::vector<std::uint32_t> joined_;       // the groups with a count
};

}  // namespace bd
