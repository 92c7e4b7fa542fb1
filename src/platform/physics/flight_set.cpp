#include "platform/physics/flight_set.h"

#include <array>
#include <cstring>

#include "platform/core/transform.h"
#include "platform/physics/rigidbody.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace bd {

std::array<std::vector<float>*, 21> FlightSet::floatLanes() {
    return {&vx_, &vy_, &vz_, &wx_, &wy_, &wz_,   &fx_,    &fy_,   &fz_,          &px_,     &py_,
            &pz_, &qx_, &qy_, &qz_, &qw_, &mass_, &falls_, &drag_, &angularDrag_, &maxSpin_};
}

void FlightSet::resize(std::size_t count) {
    const std::size_t padded = (count + 3) / 4 * 4;
    for (std::vector<float>* lane : floatLanes())
        if (lane->size() < padded) lane->resize(padded, lane == &mass_ || lane == &qw_ ? 1.0f : 0.0f);
}

void FlightSet::join(Rigidbody& b, float dt) {
    const auto i = static_cast<std::uint32_t>(bodies_.size());
    Transform& t = b.transform();
    bodies_.push_back(&b);
    transforms_.push_back(&t);
    seen_.push_back(t.changes());
    resize(bodies_.size());
    b.flight_ = i;
    // This step's twist, as the body on its own takes it.
    if (b.torque_ != glm::vec3(0.0f)) b.angularVelocity_ += b.torque_ / b.inertia() * dt;
    vx_[i] = b.velocity_.x, vy_[i] = b.velocity_.y, vz_[i] = b.velocity_.z;
    wx_[i] = b.angularVelocity_.x, wy_[i] = b.angularVelocity_.y, wz_[i] = b.angularVelocity_.z;
    fx_[i] = b.force_.x, fy_[i] = b.force_.y, fz_[i] = b.force_.z;
    mass_[i] = b.mass_;
    const std::uint32_t all = b.useGravity_ ? 0xffffffffu : 0u;
    std::memcpy(&falls_[i], &all, sizeof all);
    drag_[i] = b.drag_;
    angularDrag_[i] = b.angularDrag_;
    maxSpin_[i] = b.maxAngularVelocity_;
    b.force_ = b.torque_ = glm::vec3(0.0f);
    reread(i);
}

void FlightSet::land(Rigidbody& b) {
    const std::uint32_t i = b.flight_;
    if (i == none || i >= bodies_.size() || bodies_[i] != &b) return;
    b.velocity_ = velocity(i);
    b.angularVelocity_ = angularVelocity(i);
    b.force_ = glm::vec3(fx_[i], fy_[i], fz_[i]);
    b.flight_ = none;
    const std::size_t last = bodies_.size() - 1;
    if (i != last) {
        bodies_[i] = bodies_[last];
        transforms_[i] = transforms_[last];
        seen_[i] = seen_[last];
        for (std::vector<float>* lane : floatLanes()) (*lane)[i] = (*lane)[last];
        bodies_[i]->flight_ = i;
    }
    bodies_.pop_back();
    transforms_.pop_back();
    seen_.pop_back();
}

void FlightSet::landAll() {
    while (!bodies_.empty()) land(*bodies_.back());
}

void FlightSet::reread(std::size_t i) {
    Transform& t = *transforms_[i];
    const glm::vec3 p = t.position();
    const glm::quat q = t.rotation();
    px_[i] = p.x, py_[i] = p.y, pz_[i] = p.z;
    qx_[i] = q.x, qy_[i] = q.y, qz_[i] = q.z, qw_[i] = q.w;
    seen_[i] = t.changes();
}

#if defined(__SSE2__)
namespace {

__m128 select(__m128 mask, __m128 yes, __m128 no) { return _mm_or_ps(_mm_and_ps(mask, yes), _mm_andnot_ps(mask, no)); }
// sqrt((x*x + y*y) + z*z), as glm::length.
__m128 length(__m128 x, __m128 y, __m128 z) {
    return _mm_sqrt_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(x, x), _mm_mul_ps(y, y)), _mm_mul_ps(z, z)));
}
__m128 finite(__m128 x, __m128 y, __m128 z) {
    const __m128 zero = _mm_setzero_ps();
    return _mm_and_ps(_mm_and_ps(_mm_cmpeq_ps(_mm_sub_ps(x, x), zero), _mm_cmpeq_ps(_mm_sub_ps(y, y), zero)),
                      _mm_cmpeq_ps(_mm_sub_ps(z, z), zero));
}
__m128 nonZero(__m128 x, __m128 y, __m128 z) {
    const __m128 zero = _mm_setzero_ps();
    return _mm_or_ps(_mm_or_ps(_mm_cmpneq_ps(x, zero), _mm_cmpneq_ps(y, zero)), _mm_cmpneq_ps(z, zero));
}
constexpr int allLanes = 0xf;

// A vector a body, in three lanes x, y, z: zero where not finite, then no longer than `limit`
// (v *= limit / |v|), as the sums of a body on its own.
[[gnu::always_inline]] inline void settle(__m128& x, __m128& y, __m128& z, __m128 limit) {
    const __m128 ok = finite(x, y, z);
    if (_mm_movemask_ps(ok) != allLanes) x = _mm_and_ps(ok, x), y = _mm_and_ps(ok, y), z = _mm_and_ps(ok, z);
    const __m128 size = length(x, y, z);
    const __m128 over = _mm_cmpgt_ps(size, limit);
    if (_mm_movemask_ps(over) == 0) return;
    const __m128 by = _mm_div_ps(limit, size);
    x = select(over, _mm_mul_ps(x, by), x);
    y = select(over, _mm_mul_ps(y, by), y);
    z = select(over, _mm_mul_ps(z, by), z);
}

// v /= 1 + drag * dt; without drag the division is by one, exactly: left out where no lane has any.
[[gnu::always_inline]] inline void slow(__m128& x, __m128& y, __m128& z, __m128 drag, __m128 step) {
    if (_mm_movemask_ps(_mm_cmpneq_ps(drag, _mm_setzero_ps())) == 0) return;
    const __m128 by = _mm_add_ps(_mm_set1_ps(1.0f), _mm_mul_ps(drag, step));
    x = _mm_div_ps(x, by), y = _mm_div_ps(y, by), z = _mm_div_ps(z, by);
}

}  // namespace

void FlightSet::integrate(float dt, const glm::vec3& gravity, float maxSpeed) {
    const __m128 step = _mm_set1_ps(dt);
    const __m128 zero = _mm_setzero_ps();
    const __m128 one = _mm_set1_ps(1.0f);
    const __m128 half = _mm_set1_ps(0.5f * dt);
    const __m128 limit = _mm_set1_ps(maxSpeed);
    const __m128 gx = _mm_set1_ps(gravity.x), gy = _mm_set1_ps(gravity.y), gz = _mm_set1_ps(gravity.z);
    auto mul = [](__m128 a, __m128 b) { return _mm_mul_ps(a, b); };
    const std::size_t count = bodies_.size();
    for (std::size_t i = 0; i < count; i += 4) {
        // The sums of a body on its own (PhysicsWorld::integrateOne), a lane per body.
        const __m128 mass = _mm_loadu_ps(&mass_[i]);
        const __m128 falls = _mm_loadu_ps(&falls_[i]);
        auto accelerated = [&](float* velocity, float* force, __m128 g) {
            __m128 a = _mm_div_ps(_mm_loadu_ps(force), mass);
            a = select(falls, _mm_add_ps(a, g), a);
            _mm_storeu_ps(force, zero);
            return _mm_add_ps(_mm_loadu_ps(velocity), mul(a, step));
        };
        __m128 vx = accelerated(&vx_[i], &fx_[i], gx);
        __m128 vy = accelerated(&vy_[i], &fy_[i], gy);
        __m128 vz = accelerated(&vz_[i], &fz_[i], gz);
        __m128 wx = _mm_loadu_ps(&wx_[i]), wy = _mm_loadu_ps(&wy_[i]), wz = _mm_loadu_ps(&wz_[i]);
        slow(vx, vy, vz, _mm_loadu_ps(&drag_[i]), step);
        slow(wx, wy, wz, _mm_loadu_ps(&angularDrag_[i]), step);
        settle(vx, vy, vz, limit);
        settle(wx, wy, wz, _mm_loadu_ps(&maxSpin_[i]));
        _mm_storeu_ps(&vx_[i], vx), _mm_storeu_ps(&vy_[i], vy), _mm_storeu_ps(&vz_[i], vz);
        _mm_storeu_ps(&wx_[i], wx), _mm_storeu_ps(&wy_[i], wy), _mm_storeu_ps(&wz_[i], wz);
        const __m128 moves = nonZero(vx, vy, vz);
        const __m128 turns = nonZero(wx, wy, wz);

        // q + (w * q) * (dt / 2), normalized, with w = (0, the angular velocity): glm's product
        // and normalize, term by term.
        const __m128 qx = _mm_loadu_ps(&qx_[i]), qy = _mm_loadu_ps(&qy_[i]);
        const __m128 qz = _mm_loadu_ps(&qz_[i]), qw = _mm_loadu_ps(&qw_[i]);
        const __m128 rx = _mm_sub_ps(_mm_add_ps(_mm_add_ps(mul(zero, qx), mul(wx, qw)), mul(wy, qz)), mul(wz, qy));
        const __m128 ry = _mm_sub_ps(_mm_add_ps(_mm_add_ps(mul(zero, qy), mul(wy, qw)), mul(wz, qx)), mul(wx, qz));
        const __m128 rz = _mm_sub_ps(_mm_add_ps(_mm_add_ps(mul(zero, qz), mul(wz, qw)), mul(wx, qy)), mul(wy, qx));
        const __m128 rw = _mm_sub_ps(_mm_sub_ps(_mm_sub_ps(mul(zero, qw), mul(wx, qx)), mul(wy, qy)), mul(wz, qz));
        const __m128 nx = _mm_add_ps(qx, mul(rx, half)), ny = _mm_add_ps(qy, mul(ry, half));
        const __m128 nz = _mm_add_ps(qz, mul(rz, half)), nw = _mm_add_ps(qw, mul(rw, half));
        const __m128 size =
            _mm_sqrt_ps(_mm_add_ps(_mm_add_ps(mul(nx, nx), mul(nw, nw)), _mm_add_ps(mul(ny, ny), mul(nz, nz))));
        const __m128 unit = _mm_div_ps(one, size);
        __m128 newX = mul(nx, unit), newY = mul(ny, unit), newZ = mul(nz, unit), newW = mul(nw, unit);
        const __m128 empty = _mm_cmple_ps(size, zero);  // glm's identity for a quaternion of no length
        if (_mm_movemask_ps(empty) != 0) {
            newX = select(empty, zero, newX), newY = select(empty, zero, newY);
            newZ = select(empty, zero, newZ), newW = select(empty, one, newW);
        }
        const int turning = _mm_movemask_ps(turns);
        if (turning != allLanes) {
            newX = select(turns, newX, qx), newY = select(turns, newY, qy);
            newZ = select(turns, newZ, qz), newW = select(turns, newW, qw);
        }
        _mm_storeu_ps(&qx_[i], newX), _mm_storeu_ps(&qy_[i], newY);
        _mm_storeu_ps(&qz_[i], newZ), _mm_storeu_ps(&qw_[i], newW);
        const int moving = _mm_movemask_ps(moves);
        auto moved = [&](float* axis, __m128 v) {
            const __m128 p = _mm_loadu_ps(axis);
            const __m128 there = _mm_add_ps(p, mul(v, step));
            _mm_storeu_ps(axis, moving == allLanes ? there : select(moves, there, p));
        };
        moved(&px_[i], vx), moved(&py_[i], vy), moved(&pz_[i], vz);

        const unsigned lanes = count - i >= 4 ? 0xfu : (1u << (count - i)) - 1u;
        const unsigned written = static_cast<unsigned>(moving | turning) & lanes;
        Transform::setWorldPoses(&transforms_[i], written,
                                 {&px_[i], &py_[i], &pz_[i], &qx_[i], &qy_[i], &qz_[i], &qw_[i]});
        for (unsigned k = 0; k < 4 && i + k < count; ++k)
            if (written >> k & 1u) seen_[i + k] = transforms_[i + k]->changes();
    }
}
#else
void FlightSet::integrate(float, const glm::vec3&, float) {}
#endif

}  // namespace bd
