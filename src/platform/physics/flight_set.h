#pragma once
// Dynamic bodies that touch nothing (a flying piece), kept in dense arrays while they fly, a
// float array per quantity (structure of arrays), and integrated four at a time. Each lane runs
// the sums of a body on its own, in their order, so every body ends exactly where it would
// have. The set keeps the pose it last wrote and reads the transform again only when someone
// else changed it. A body's own fields are stale while it flies: the body asks the set, and
// anything that changes the body lands it first.
#include <array>
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/transform.h"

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

    std::size_t size() const { return bodies_.size(); }
    Rigidbody& body(std::size_t i) const { return *bodies_[i]; }
    Transform& transform(std::size_t i) const { return *transforms_[i]; }
    // Whether someone other than the set changed its transform since the set wrote it.
    bool moved(std::size_t i) const {
        const Transform& t = *transforms_[i];
        return t.changes() != seen_[i] || t.worldStale();
    }
    // The pose read again from the transform.
    void reread(std::size_t i);

    void integrate(float dt, const glm::vec3& gravity, float maxSpeed);

    glm::vec3 velocity(std::uint32_t i) const { return {vx_[i], vy_[i], vz_[i]}; }
    glm::vec3 angularVelocity(std::uint32_t i) const { return {wx_[i], wy_[i], wz_[i]}; }

private:
    // The float arrays are padded to whole blocks of four; the lanes past the end are worked
    // out and never written back.
    void resize(std::size_t count);
    // Every float array, for what is done to all of them alike.
    std::array<std::vector<float>*, 21> floatLanes();

    std::vector<Rigidbody*> bodies_;
    std::vector<Transform*> transforms_;
    std::vector<std::uint32_t> seen_;  // the transform's change count after the set wrote it
    // Per body, by its place in the set.
    std::vector<float> vx_, vy_, vz_, wx_, wy_, wz_, fx_, fy_, fz_;
    std::vector<float> px_, py_, pz_, qx_, qy_, qz_, qw_;
    std::vector<float> mass_, falls_, drag_, angularDrag_, maxSpin_;
};

}  // namespace bd
