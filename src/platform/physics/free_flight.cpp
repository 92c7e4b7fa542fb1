/*
 * Gathers up to four flying bodies, integrates them together with SSE2 and writes them back at
 * once, keeping nothing for the next step. add copies a body's state and pose into a lane and
 * flushes first when four are waiting; flush works out velocities, then poses, and stores both.
 * Between the two calls the body still shows its old velocity, and flush overwrites its velocity,
 * spin, force and torque, so changes made to them in between are lost.
 */
#include "platform/physics/free_flight.h"

#include <cstring>

#include "platform/physics/rigidbody.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace bd {

// Step, gravity and speed limit hold for every batch of this object; the spin limit comes from
// each body.
FreeFlight::FreeFlight(float dt, const glm::vec3& gravity, float maxSpeed)
    : dt_(dt), gravity_(gravity), maxSpeed_(maxSpeed) {}

#if defined(__SSE2__)
namespace {

__m128 select(__m128 mask, __m128 yes, __m128 no) { return _mm_or_ps(_mm_and_ps(mask, yes), _mm_andnot_ps(mask, no)); }
// sqrt((x*x + y*y) + z*z), as glm::length.
__m128 length(__m128 x, __m128 y, __m128 z) {
    return _mm_sqrt_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(x, x), _mm_mul_ps(y, y)), _mm_mul_ps(z, z)));
}
// Infinity or NaN minus itself is NaN and compares unequal to zero, so a single bad component
// marks the whole vector as not finite.
__m128 finite(__m128 x, __m128 y, __m128 z) {
    const __m128 zero = _mm_setzero_ps();
    return _mm_and_ps(_mm_and_ps(_mm_cmpeq_ps(_mm_sub_ps(x, x), zero), _mm_cmpeq_ps(_mm_sub_ps(y, y), zero)),
                      _mm_cmpeq_ps(_mm_sub_ps(z, z), zero));
}
// -0 counts as zero here, so such a body is treated as standing still.
__m128 nonZero(__m128 x, __m128 y, __m128 z) {
    const __m128 zero = _mm_setzero_ps();
    return _mm_or_ps(_mm_or_ps(_mm_cmpneq_ps(x, zero), _mm_cmpneq_ps(y, zero)), _mm_cmpneq_ps(z, zero));
}

}  // namespace

// A full batch is only worked out when a fifth body comes, or by flush. Body and transform are
// held by pointer and have to outlive that.
void FreeFlight::add(Rigidbody& b, Transform& t) {
    if (count_ == 4) flush();
    const unsigned k = count_++;
    bodies_[k] = &b;
    transforms_[k] = &t;
    // The torque goes into the spin now, before the lanes are filled; flush clears it together
    // with the force.
    if (b.torque_ != glm::vec3(0.0f)) b.angularVelocity_ += b.torque_ / b.inertia() * dt_;
    vx_[k] = b.velocity_.x, vy_[k] = b.velocity_.y, vz_[k] = b.velocity_.z;
    wx_[k] = b.angularVelocity_.x, wy_[k] = b.angularVelocity_.y, wz_[k] = b.angularVelocity_.z;
    fx_[k] = b.force_.x, fy_[k] = b.force_.y, fz_[k] = b.force_.z;
    mass_[k] = b.mass_;
    // Despite its name, gravityScale_ holds a mask for select: all bits or none, copied as bits
    // because the pattern is no usable number.
    const std::uint32_t all = b.useGravity_ ? 0xffffffffu : 0u;
    std::memcpy(&gravityScale_[k], &all, sizeof all);
    drag_[k] = b.drag_;
    angularDrag_[k] = b.angularDrag_;
    maxSpin_[k] = b.maxAngularVelocity_;
    // Read where the body would read it on its own: nothing written since moves it.
    const glm::vec3 position = t.position();
    const glm::quat rotation = t.rotation();
    pose_.x[k] = position.x, pose_.y[k] = position.y, pose_.z[k] = position.z;
    pose_.qx[k] = rotation.x, pose_.qy[k] = rotation.y, pose_.qz[k] = rotation.z, pose_.qw[k] = rotation.w;
}

void FreeFlight::flush() {
    // Makes a second flush harmless, such as the destructor's after the last batch was already
    // written.
    if (count_ == 0) return;
    const __m128 step = _mm_set1_ps(dt_);
    const __m128 zero = _mm_setzero_ps();
    // The sums of PhysicsWorld::integrate, a lane per body.
    const __m128 mass = _mm_load_ps(mass_);
    const __m128 falls = _mm_load_ps(gravityScale_);
    auto accelerated = [&](const float* velocity, const float* force, float gravity) {
        __m128 a = _mm_div_ps(_mm_load_ps(force), mass);
        // A force of 6 on a mass of 2 under gravity -10 gives 3 - 10 = -7, or 3 for a body that
        // does not fall. Unused lanes start with a mass of one, so they do not divide zero by
        // zero.
        a = select(falls, _mm_add_ps(a, _mm_set1_ps(gravity)), a);
        return _mm_add_ps(_mm_load_ps(velocity), _mm_mul_ps(a, step));
    };
    __m128 vx = accelerated(vx_, fx_, gravity_.x);
    __m128 vy = accelerated(vy_, fy_, gravity_.y);
    __m128 vz = accelerated(vz_, fz_, gravity_.z);
    __m128 wx = _mm_load_ps(wx_), wy = _mm_load_ps(wy_), wz = _mm_load_ps(wz_);
    // Without drag the division is by one, exactly.
    const __m128 one = _mm_set1_ps(1.0f);
    // A drag of 2 with dt = 0.02 divides the velocity by 1.04.
    const __m128 drag = _mm_add_ps(one, _mm_mul_ps(_mm_load_ps(drag_), step));
    vx = _mm_div_ps(vx, drag), vy = _mm_div_ps(vy, drag), vz = _mm_div_ps(vz, drag);
    const __m128 angularDrag = _mm_add_ps(one, _mm_mul_ps(_mm_load_ps(angularDrag_), step));
    wx = _mm_div_ps(wx, angularDrag), wy = _mm_div_ps(wy, angularDrag), wz = _mm_div_ps(wz, angularDrag);
    // Has to come before the speed limit: a NaN length compares as not too fast and would pass
    // through. The mask sets all three components to zero.
    const __m128 finiteV = finite(vx, vy, vz);
    vx = _mm_and_ps(finiteV, vx), vy = _mm_and_ps(finiteV, vy), vz = _mm_and_ps(finiteV, vz);
    const __m128 finiteW = finite(wx, wy, wz);
    wx = _mm_and_ps(finiteW, wx), wy = _mm_and_ps(finiteW, wy), wz = _mm_and_ps(finiteW, wz);
    const __m128 speed = length(vx, vy, vz);
    const __m128 limit = _mm_set1_ps(maxSpeed_);
    const __m128 tooFast = _mm_cmpgt_ps(speed, limit);
    // At a speed of 20 and a limit of 10 the factor is 0.5. A body at rest divides by zero here,
    // but select does not take that lane's result.
    const __m128 slowing = _mm_div_ps(limit, speed);
    vx = select(tooFast, _mm_mul_ps(vx, slowing), vx);
    vy = select(tooFast, _mm_mul_ps(vy, slowing), vy);
    vz = select(tooFast, _mm_mul_ps(vz, slowing), vz);
    const __m128 spin = length(wx, wy, wz);
    const __m128 maxSpin = _mm_load_ps(maxSpin_);
    const __m128 tooQuick = _mm_cmpgt_ps(spin, maxSpin);
    const __m128 calming = _mm_div_ps(maxSpin, spin);
    wx = select(tooQuick, _mm_mul_ps(wx, calming), wx);
    wy = select(tooQuick, _mm_mul_ps(wy, calming), wy);
    wz = select(tooQuick, _mm_mul_ps(wz, calming), wz);
    _mm_store_ps(vx_, vx), _mm_store_ps(vy_, vy), _mm_store_ps(vz_, vz);
    _mm_store_ps(wx_, wx), _mm_store_ps(wy_, wy), _mm_store_ps(wz_, wz);
    // Decides which lanes get a new pose, so it has to look at the velocities after drag and
    // limits.
    const __m128 moves = nonZero(vx, vy, vz);
    const __m128 turns = nonZero(wx, wy, wz);

    // q + (w * q) * (dt / 2), normalized, with w = (0, the angular velocity): glm's product
    // and normalize, term by term.
    const __m128 qx = _mm_load_ps(pose_.qx), qy = _mm_load_ps(pose_.qy);
    const __m128 qz = _mm_load_ps(pose_.qz), qw = _mm_load_ps(pose_.qw);
    const __m128 pw = zero;
    auto mul = [](__m128 a, __m128 b) { return _mm_mul_ps(a, b); };
    const __m128 rx = _mm_sub_ps(_mm_add_ps(_mm_add_ps(mul(pw, qx), mul(wx, qw)), mul(wy, qz)), mul(wz, qy));
    const __m128 ry = _mm_sub_ps(_mm_add_ps(_mm_add_ps(mul(pw, qy), mul(wy, qw)), mul(wz, qx)), mul(wx, qz));
    const __m128 rz = _mm_sub_ps(_mm_add_ps(_mm_add_ps(mul(pw, qz), mul(wz, qw)), mul(wx, qy)), mul(wy, qx));
    const __m128 rw = _mm_sub_ps(_mm_sub_ps(_mm_sub_ps(mul(pw, qw), mul(wx, qx)), mul(wy, qy)), mul(wz, qz));
    const __m128 half = _mm_set1_ps(0.5f * dt_);
    // The rotation changes by half the spin times dt, because a quaternion holds half the angle:
    // 0.02 in y beside w = 1 is a turn of about 0.04.
    const __m128 nx = _mm_add_ps(qx, mul(rx, half)), ny = _mm_add_ps(qy, mul(ry, half));
    const __m128 nz = _mm_add_ps(qz, mul(rz, half)), nw = _mm_add_ps(qw, mul(rw, half));
    const __m128 size =
        _mm_sqrt_ps(_mm_add_ps(_mm_add_ps(mul(nx, nx), mul(nw, nw)), _mm_add_ps(mul(ny, ny), mul(nz, nz))));
    const __m128 unit = _mm_div_ps(one, size);
    const __m128 none = _mm_cmple_ps(size, zero);  // glm's identity for a quaternion of no length
    const __m128 newX = select(none, zero, mul(nx, unit)), newY = select(none, zero, mul(ny, unit));
    const __m128 newZ = select(none, zero, mul(nz, unit)), newW = select(none, one, mul(nw, unit));
    // Lanes without spin keep the rotation they were read with, free of the rounding of another
    // normalize.
    _mm_store_ps(pose_.qx, select(turns, newX, qx));
    _mm_store_ps(pose_.qy, select(turns, newY, qy));
    _mm_store_ps(pose_.qz, select(turns, newZ, qz));
    _mm_store_ps(pose_.qw, select(turns, newW, qw));
    auto moved = [&](float* axis, __m128 v) {
        const __m128 p = _mm_load_ps(axis);
        // The position moves by the new velocity, which already has this step's gravity in it.
        _mm_store_ps(axis, select(moves, _mm_add_ps(p, mul(v, step)), p));
    };
    moved(pose_.x, vx), moved(pose_.y, vy), moved(pose_.z, vz);

    // One bit a lane, set where the body moves, turns or both.
    const unsigned written = static_cast<unsigned>(_mm_movemask_ps(_mm_or_ps(moves, turns)));
    for (unsigned k = 0; k < count_; ++k) {
        Rigidbody& b = *bodies_[k];
        // Written for every body in the batch, also one at rest: its force and torque have to be
        // cleared, or they would act again in the next step.
        b.velocity_ = glm::vec3(vx_[k], vy_[k], vz_[k]);
        b.angularVelocity_ = glm::vec3(wx_[k], wy_[k], wz_[k]);
        b.force_ = b.torque_ = glm::vec3(0.0f);
    }
    // The mask leaves out unused lanes, which may hold an earlier batch: three bodies give (1 <<
    // 3) - 1 = 7. It needs count_, so the reset comes after.
    Transform::setWorldPoses(transforms_, written & ((1u << count_) - 1u), pose_);
    count_ = 0;
}
#else
// Without SSE2 neither call does anything: the body keeps its velocity, pushes and pose.
void FreeFlight::add(Rigidbody&, Transform&) {}
void FreeFlight::flush() {}
#endif

}  // namespace bd
