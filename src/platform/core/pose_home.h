#pragma once
// Where a transform's world pose lives while someone else moves it every step (a body in
// flight, src/platform/physics/body_store.h). A homed transform keeps no copy: it reads its
// pose from the home and builds its matrix from it only when someone asks, once per move (the
// stamp tells it whether the pose moved since it last looked). Anything else that would change
// the transform (a write, a new parent, child or watcher, a move of its parent) first hands the
// pose back: the transform takes it as written in world space, and the home lets go of it.
#include <cstddef>
#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace bd {

class PoseHome;

struct HomedPose {
    glm::vec3 position;
    glm::quat rotation;   // of unit length
    std::uint32_t stamp;  // changes whenever the pose does
};

// What a rider (the visibility system) keeps of four homed poses beside them, a lane per pose,
// so that one walk over the home's lanes does its work for all of them: the box it holds
// against the views (centre and half size, placed by the pose and the world scale), the world
// box it last found there, and its name for each.
struct RiderLanes {
    alignas(16) float cx[4], cy[4], cz[4], hx[4], hy[4], hz[4];
    alignas(16) float sx[4], sy[4], sz[4];
    alignas(16) float lowX[4], lowY[4], lowZ[4], highX[4], highY[4], highZ[4];
    std::uint32_t tags[4];
    unsigned riding = 0;  // the lanes with a rider
    unsigned seen = 0;    // as the rider last judged them
    unsigned forced = 0;  // to be judged again, whether they moved or not
};

// Blocks of four homed poses: each block is seven rows of four floats, one after another (x, y,
// z, then the rotation's x, y, z, w), and the next block starts `stride` floats further on.
struct PoseBlocks {
    const float* first;
    std::size_t stride;
    const float* row(std::size_t block, int quantity) const { return first + block * stride + 4 * quantity; }
};

class PoseRider {
public:
    // The pose went back to its transform, or went: the rider's lanes, lane `lane` of `lanes`,
    // go with it after this.
    virtual void rideEnded(std::uint32_t tag, const RiderLanes& lanes, unsigned lane) = 0;
    // `count` blocks of four homed poses and the rider lanes beside them, some of them with
    // riders of this one's (PoseHome::visitRiders).
    virtual void rideBlocks(const PoseBlocks& poses, RiderLanes* lanes, std::size_t count) = 0;
    // The home goes, its poses handed back first.
    virtual void homeGone(PoseHome& home) = 0;

protected:
    ~PoseRider() = default;
};

class PoseHome {
public:
    virtual HomedPose homedPose(std::uint32_t id) const = 0;
    // The transform took its pose back (Transform::leaveHome): it is the transform's again.
    virtual void poseLeft(std::uint32_t id) = 0;

    // One rider at a time follows a pose: its lanes, with `riding` set, for it to fill in; null
    // where another follows it already.
    virtual RiderLanes* ride(std::uint32_t id, PoseRider& rider, unsigned& lane) = 0;
    virtual RiderLanes& riderLanes(std::uint32_t id, unsigned& lane) = 0;
    virtual void unride(std::uint32_t id) = 0;
    // rider.rideBlocks over every block of four poses.
    virtual void visitRiders(PoseRider& rider) = 0;
    // The rider goes, its rides ended first.
    virtual void riderGone(PoseRider& rider) = 0;

protected:
    ~PoseHome() = default;
};

}  // namespace bd
