#pragma once
// Dynamic bodies that touch nothing (a flying piece), kept in blocks of four while they fly, a
// lane per body in each quantity's row (structure of arrays, a block at a time), and
// integrated a block at a time. Each lane runs the sums of a body on its own, in their order,
// so every body ends exactly where it would have. The set keeps the pose it last wrote and
// reads the transform again only when someone else changed it. A body's own fields are stale
// while it flies: the body asks the set, and anything that changes the body lands it first.
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/transform.h"
#include "platform/core/world_pose_lanes.h"

namespace bd {

class Rigidbody;

class FlightSet {
public:
    static constexpr std::uint32_t none = 0xffffffffu;

    // With its velocity, spin and the pushes of this step as they are now.
    void join(Rigidbody& body, float dt);
    // Back to the body's own fields; the last one in the set takes its place.
    void land(Rigidbody& body);
    void landAll();

    std::size_t size() const { return count_; }
    Rigidbody& body(std::size_t i) const { return *blocks_[i / 4].bodies[i % 4]; }
    Transform& transform(std::size_t i) const { return *blocks_[i / 4].transforms[i % 4]; }
    // The first place from `i` on whose transform someone other than the set changed since the
    // set wrote it (its change count is not the one kept), or size().
    std::size_t firstMoved(std::size_t i) const;
    // The pose read again from the transform.
    void reread(std::size_t i);

    // Right after every body someone else moved was read again or landed: the others are
    // written as they were found at the last write.
    void integrate(float dt, const glm::vec3& gravity, float maxSpeed);

    glm::vec3 velocity(std::uint32_t i) const {
        const Block& b = blocks_[i / 4];
        return {b.vx[i % 4], b.vy[i % 4], b.vz[i % 4]};
    }
    glm::vec3 angularVelocity(std::uint32_t i) const {
        const Block& b = blocks_[i / 4];
        return {b.wx[i % 4], b.wy[i % 4], b.wz[i % 4]};
    }

private:
    // The lanes past the end of the last block are worked out and never written back.
    struct Block {
        WorldPoseLanes pose;  // the pose, and what the set keeps of the transform
        alignas(16) float vx[4], vy[4], vz[4], wx[4], wy[4], wz[4];
        alignas(16) float fx[4], fy[4], fz[4];
        alignas(16) float mass[4]{1.0f, 1.0f, 1.0f, 1.0f}, falls[4], drag[4], angularDrag[4], maxSpin[4];
        Transform* transforms[4];
        Rigidbody* bodies[4];
        // The lanes with a push to take this step (one that joined with it: a push lands a
        // body in flight); the others have none, to the bit.
        unsigned pushed = 0;
    };
    // The body in place `from` to place `to`, with all it has in the set.
    void moveLane(std::size_t from, std::size_t to);

    std::vector<Block> blocks_;
    std::size_t count_ = 0;
};

}  // namespace bd
