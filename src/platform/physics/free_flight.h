#pragma once
// Dynamic bodies that touch nothing (a flying piece: no collider of ours on it or below, a
// parent, no children), integrated four at a time: each lane runs the same sums, in the same
// order, as a body on its own, so every body ends where it would have. Bodies join in the
// world's order and are written back in it; the world flushes before any other body moves.
#include <glm/vec3.hpp>

#include "platform/core/transform.h"

namespace bd {

class Rigidbody;

class FreeFlight {
public:
    FreeFlight(float dt, const glm::vec3& gravity, float maxSpeed);
    FreeFlight(const FreeFlight&) = delete;
    FreeFlight& operator=(const FreeFlight&) = delete;
    ~FreeFlight() { flush(); }

    void add(Rigidbody& body, Transform& transform);
    // Integrates and writes back the bodies added since the last flush.
    void flush();

private:
    float dt_;
    glm::vec3 gravity_;
    float maxSpeed_;
    unsigned count_ = 0;
    Rigidbody* bodies_[4] = {};
    Transform* transforms_[4] = {};
    // The lanes as read; the pose lanes are written over with the new poses.
    alignas(16) float vx_[4] = {}, vy_[4] = {}, vz_[4] = {};
    alignas(16) float wx_[4] = {}, wy_[4] = {}, wz_[4] = {};
    alignas(16) float fx_[4] = {}, fy_[4] = {}, fz_[4] = {};
    alignas(16) float mass_[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    alignas(16) float gravityScale_[4] = {};  // all bits where the body falls
    alignas(16) float drag_[4] = {}, angularDrag_[4] = {}, maxSpin_[4] = {};
    WorldPoseLanes pose_{};
};

}  // namespace bd
