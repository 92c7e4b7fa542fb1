#pragma once
// The physics world's rigid bodies, one home each. A body is named by an id whose generation
// goes up when its place in the id table comes free, so a stale id is refused, never taken for
// the body that got the place next. What every step reads and writes (pose, velocity, spin,
// this step's push and twist) sits in blocks of four bodies, a lane per body in each
// quantity's row; what the game sets and the step only reads (mass, drag, angular drag, spin
// limit, gravity) sits apart in blocks of its own, and the rest (kinematic flag, passes of the
// contact response, owners) in a record per body, all in the one dense order. They live in
// chunks of 256 places, each its own allocation: the store grows a chunk at a time, so a body's
// data never moves while others join, and growing never holds an old and a new copy at once.
//
// The bodies in flight (they touch nothing and nothing else moves them: PhysicsWorld::mayFly)
// are the first flying() places of that order. Their pose lives here and nowhere else: each
// one's transform is homed here (platform/core/pose_home.h), reads its world pose from its
// lanes, and builds its matrix only when someone asks for it. Anything else that changes such a
// transform (a write, a new parent, child or watcher, a move of its parent) hands the pose back
// first, which takes the body out of flight until the next step looks at it again; a push, a
// twist or a new mass do not: they are the body's, and live here whether it flies or not.
// The pose of a body not in flight lives in its transform; its lanes hold it only while the
// step moves it.
//
// One integrator (stepVelocities, then stepPoses) moves every dynamic body, four lanes at a
// time: the flying places in place, a block at a time, and each other body on its own, in the
// order of its id, as glm's sums for one body move it. The step of the bodies in flight is taken
// when its outcome is first needed: by the rider's walk over them (visitRiders: the visibility
// pass, which judges each block as soon as it has moved, in the same walk), by anyone who reads
// or changes one of them, or by the next step. While a transform in flight has watchers it is
// taken at once, so that they hear of the move in the step, as of any other.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/pose_home.h"

namespace bd {

class Rigidbody;
class Transform;

struct BodyId {
    static constexpr std::uint32_t none = 0xffffffffu;
    std::uint32_t index = none;  // its place in the id table
    std::uint32_t generation = 0;
};

// What the game sets on a body.
struct BodyTraits {
    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    float maxAngularVelocity = 7.0f;
    int solverIterations = 6;
    bool useGravity = true;
    bool kinematic = false;
};

class BodyStore final : public PoseHome {
public:
    BodyStore() = default;
    // Transforms still homed here take their poses back.
    ~BodyStore();
    BodyStore(const BodyStore&) = delete;
    BodyStore& operator=(const BodyStore&) = delete;

    // At rest, not in flight. Its index is the last one freed, else a new one.
    BodyId add(Rigidbody& body, Transform& transform, const BodyTraits& traits);
    // Out of flight first; the id is stale from now on.
    void remove(BodyId id);
    bool valid(BodyId id) const {
        return id.index < slots_.size() && slots_[id.index].generation == id.generation &&
               slots_[id.index].place != free;
    }
    std::size_t size() const { return size_; }
    std::size_t indexCount() const { return slots_.size(); }
    // By index: null where the index is free.
    Rigidbody* body(std::uint32_t index) const {
        return index < slots_.size() && slots_[index].place != free ? row(slots_[index].place).owner : nullptr;
    }
    Transform& transform(std::uint32_t index) const { return *row(slots_[index].place).transform; }

    // A stale id reads as a body at rest and takes no writes.
    glm::vec3 velocity(BodyId id) const;
    glm::vec3 angularVelocity(BodyId id) const;
    void setVelocity(BodyId id, const glm::vec3& velocity);
    void setAngularVelocity(BodyId id, const glm::vec3& velocity);
    // This step's push (a force, times mass for an acceleration) and twist.
    void push(BodyId id, const glm::vec3& force);
    void twist(BodyId id, const glm::vec3& torque);
    // Velocity, spin, push and twist at nothing.
    void stop(BodyId id);
    BodyTraits traits(BodyId id) const;
    // The ones a push reads, without the rest.
    float mass(BodyId id) const {
        return valid(id) ? traitLanes(slots_[id.index].place).mass[slots_[id.index].place % 4] : 1.0f;
    }
    float maxAngularVelocity(BodyId id) const {
        return valid(id) ? traitLanes(slots_[id.index].place).maxSpin[slots_[id.index].place % 4] : 7.0f;
    }
    void setTraits(BodyId id, const BodyTraits& traits);
    // Where a kinematic body's transform stood at the last step.
    void setLastPosition(std::uint32_t index, const glm::vec3& p) { row(slots_[index].place).lastPosition = p; }
    // A kinematic body's velocity, from its transform's move since the last step over dt, set
    // and handed back, with where it stands now kept for the next; none where the index holds
    // no kinematic body.
    std::optional<glm::vec3> takeKinematicMove(std::uint32_t index, float dt);
    bool kinematic(std::uint32_t index) const { return row(slots_[index].place).kinematic; }
    int solverIterations(std::uint32_t index) const { return row(slots_[index].place).iterations; }

    // --- flight
    std::size_t flying() const { return flying_; }
    bool inFlight(BodyId id) const { return valid(id) && slots_[id.index].place < flying_; }
    // The dynamic bodies not in flight, by index: the step walks these and may take off from
    // it (keeping the rest, in order).
    std::vector<std::uint32_t>& grounded();
    // Into flight, with its twist of this step taken as a body on its own takes it; false where
    // its transform cannot give its pose up (PoseHome).
    bool takeOff(std::uint32_t index, float dt);
    // Every body in flight back on the ground, to be looked at again by the next step.
    void landAll();
    // Out of flight, and into the walk or out of it.
    void setKinematic(BodyId id, bool kinematic);

    // --- the step
    struct Step {
        float dt;
        glm::vec3 gravity;
        float maxSpeed;
    };
    // One body not in flight, with its transform's pose, which it writes back.
    void moveGrounded(std::uint32_t index, const Step& step);
    // Every body in flight, a block at a time, now or when first needed; their watchers hear
    // of it after.
    void moveFlying(const Step& step);
    // The step of the bodies in flight taken, if it is still to be.
    void settle() const {
        if (owed_) const_cast<BodyStore*>(this)->takeOwedStep();
    }

    // --- PoseHome
    HomedPose homedPose(std::uint32_t index) const override;
    void poseLeft(std::uint32_t index) override;
    RiderLanes* ride(std::uint32_t index, PoseRider& rider, unsigned& lane) override;
    RiderLanes& riderLanes(std::uint32_t index, unsigned& lane) override;
    void unride(std::uint32_t index) override;
    void visitRiders(PoseRider& rider) override;
    void riderGone(PoseRider& rider) override;

private:
    static constexpr std::uint32_t free = 0xffffffffu;

    // Four bodies' motion: the hot half.
    struct Motion {
        alignas(16) float x[4], y[4], z[4];
        alignas(16) float qx[4], qy[4], qz[4], qw[4];
        alignas(16) float vx[4], vy[4], vz[4], wx[4], wy[4], wz[4];
        alignas(16) float fx[4], fy[4], fz[4];
        alignas(16) float tx[4], ty[4], tz[4];
        std::uint32_t stamps[4];  // of the pose, for the transforms homed here
        unsigned watched = 0;     // lanes in flight whose transforms have watchers
        unsigned pushed = 0;      // lanes given a push since their last step
    };
    // Four bodies' traits, as the integrator reads them.
    struct TraitLanes {
        alignas(16) float mass[4], falls[4], drag[4], angularDrag[4], maxSpin[4];
    };
    // One body's own, beside its lanes.
    struct Row {
        Rigidbody* owner;
        Transform* transform;
        glm::vec3 lastPosition;
        std::uint32_t index;
        int iterations;
        bool kinematic;
    };
    static constexpr std::size_t chunkBlocks = 64;
    static constexpr std::size_t chunkPlaces = 4 * chunkBlocks;
    // 256 places: their blocks (a whole number of the integrator's runs of 8), then their rows.
    struct Chunk {
        Motion motion[chunkBlocks];
        TraitLanes traits[chunkBlocks];
        RiderLanes riders[chunkBlocks];  // a rider's lanes beside the bodies in flight
        Row rows[chunkPlaces];
    };
    struct Moved;
    struct StepLanes;
    // The integrator: the lanes in `live` of one block, by one step (every lane where whole).
    template <bool whole>
    static Moved stepVelocities(Motion& m, const TraitLanes& t, unsigned live, const StepLanes& step);
    static void stepPoses(Motion& m, const Moved& moved, const StepLanes& step);

    // The place of the body of a live id, with the step of the bodies in flight taken first if
    // it flies; free for a stale id.
    std::uint32_t settledPlace(BodyId id) const {
        if (!valid(id)) return free;
        const std::uint32_t place = slots_[id.index].place;
        if (owed_ && place < flying_) const_cast<BodyStore*>(this)->takeOwedStep();
        return place;
    }
    void takeOwedStep();
    // The bodies in flight by one step, each block judged by `rider` once it has moved.
    void integrateFlying(const Step& step, PoseRider* rider);
    // By dense place.
    Chunk& chunk(std::size_t place) const { return *chunks_[place / chunkPlaces]; }
    Motion& motion(std::size_t place) const { return chunk(place).motion[place % chunkPlaces / 4]; }
    TraitLanes& traitLanes(std::size_t place) const { return chunk(place).traits[place % chunkPlaces / 4]; }
    RiderLanes& riders(std::size_t place) const { return chunk(place).riders[place % chunkPlaces / 4]; }
    Row& row(std::size_t place) const { return chunk(place).rows[place % chunkPlaces]; }
    // The blocks from `first` on, as far as its chunk goes.
    static PoseBlocks poseBlocks(const Motion* first);
    // Room for one more body at place size_, its block made fresh where it opens one.
    void grow();
    // Everything of the bodies at places a and b traded.
    void swapPlaces(std::size_t a, std::size_t b);
    // Everything of the body at `from` to `to`, over what was there.
    void moveLane(std::size_t from, std::size_t to);
    void closeHoles();
    void setLane(std::size_t place, float Motion::*row, float value);

    // By index.
    struct Slot {
        std::uint32_t generation;
        std::uint32_t place;  // its dense place, or free
    };
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeIndices_;
    // By dense place. A chunk stays when its bodies go, for the next ones.
    std::vector<std::unique_ptr<Chunk>> chunks_;
    std::size_t size_ = 0;
    PoseRider* rider_ = nullptr;
    std::size_t flying_ = 0;
    std::uint32_t stamp_ = 0;  // goes up with every step that moves the bodies in flight
    bool owed_ = false;        // their step is still to be taken, with these
    Step owedStep_{};
    std::size_t watchedFlying_ = 0;  // of them, those whose transforms have watchers
    bool removing_ = false;          // a body in flight going: its pose handed back where it is

    // Indices of the dynamic bodies not in flight, in order, as the step walks them; landed_
    // came back from flight since the list was last closed up, and some may have gone.
    std::vector<std::uint32_t> grounded_;
    std::vector<std::uint32_t> landed_;
    bool holes_ = false;
    std::vector<std::uint32_t> twisted_;  // given a twist since the last step
    std::vector<BodyId> toTell_;
};

}  // namespace bd
