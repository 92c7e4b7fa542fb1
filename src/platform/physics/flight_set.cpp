/*
 * Keeps flying bodies packed in four-lane blocks from step to step and moves them a block at a
 * time with SSE2. Joining copies a body into the next free lane and notes the place in its
 * flight_; landing copies velocity, spin and any unused push back, then fills the gap with the
 * last body, so the places below count_ stay without holes. Poses changed from outside have to be
 * found and reread, or their bodies landed, before integrate runs. That turns pushes, gravity,
 * drag and limits into new velocities, moves the poses by them and hands the changed ones to
 * Transform::setWorldPoses.
 */
#include "platform/physics/flight_set.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/core/transform.h"
#include "platform/physics/rigidbody.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace bd {

// The body must not be in the set already. It takes place count_: place 6 is lane 2 of block 1. dt
// has to be that of the coming step, because the torque becomes spin here, while the force waits
// in its lane for integrate.
void FlightSet::join(Rigidbody& b, float dt) {
    const std::size_t i = count_++;
    if (i % 4 == 0) {
        // Blocks stay allocated when their bodies land, so the one found here may hold old values;
        // it is reset as a whole when its first lane is taken.
        Block& fresh = blocks_.size() > i / 4 ? blocks_[i / 4] : blocks_.emplace_back();
        // Lanes at rest past the end: nothing to clamp or to make whole there.
        fresh = Block{};
        // With a quaternion of length one and a spin limit above zero, idle lanes do not send
        // their block into the slower branches of integrate and settle.
        for (float& w : fresh.pose.qw) w = 1.0f;
        for (float& limit : fresh.maxSpin) limit = 1.0f;
    }
    Block& to = blocks_[i / 4];
    const std::size_t k = i % 4;
    Transform& t = b.transform();
    to.bodies[k] = &b;
    to.transforms[k] = &t;
    b.flight_ = static_cast<std::uint32_t>(i);
    // This step's twist, as the body on its own takes it.
    if (b.torque_ != glm::vec3(0.0f)) b.angularVelocity_ += b.torque_ / b.inertia() * dt;
    to.vx[k] = b.velocity_.x, to.vy[k] = b.velocity_.y, to.vz[k] = b.velocity_.z;
    to.wx[k] = b.angularVelocity_.x, to.wy[k] = b.angularVelocity_.y, to.wz[k] = b.angularVelocity_.z;
    to.fx[k] = b.force_.x, to.fy[k] = b.force_.y, to.fz[k] = b.force_.z;
    const float nothing[3] = {};
    // Compared by bits, not by value: a force of -0 counts as a push, since it can leave another
    // sign of zero than the shared sum in integrate. The else is needed because the lane may still
    // carry the bit of a body that left it.
    if (std::memcmp(&b.force_, nothing, sizeof nothing) != 0)
        to.pushed |= 1u << k;
    else
        to.pushed &= ~(1u << k);
    to.mass[k] = b.mass_;
    // A mask for select, not a number: all bits set lets gravity through, none keeps it out.
    // memcpy puts the bits into the float row unchanged.
    const std::uint32_t all = b.useGravity_ ? 0xffffffffu : 0u;
    std::memcpy(&to.falls[k], &all, sizeof all);
    to.drag[k] = b.drag_;
    to.angularDrag[k] = b.angularDrag_;
    to.maxSpin[k] = b.maxAngularVelocity_;
    // From here the lane holds the push. If the body lands before integrate, land gives the force
    // back; the torque is already part of the spin.
    b.force_ = b.torque_ = glm::vec3(0.0f);
    reread(i);
}

void FlightSet::moveLane(std::size_t from, std::size_t to) {
    using PoseRow = float(WorldPoseLanes::*)[4];
    using Row = float(Block::*)[4];
    static constexpr std::array<PoseRow, 10> poseRows{
        &WorldPoseLanes::x,  &WorldPoseLanes::y,  &WorldPoseLanes::z,  &WorldPoseLanes::qx, &WorldPoseLanes::qy,
        &WorldPoseLanes::qz, &WorldPoseLanes::qw, &WorldPoseLanes::sx, &WorldPoseLanes::sy, &WorldPoseLanes::sz};
    // Every float row of Block has to be in this list: a row left out would keep the value of the
    // body that was in the lane before.
    static constexpr std::array<Row, 14> rows{
        &Block::vx, &Block::vy, &Block::vz,   &Block::wx,    &Block::wy,   &Block::wz,          &Block::fx,
        &Block::fy, &Block::fz, &Block::mass, &Block::falls, &Block::drag, &Block::angularDrag, &Block::maxSpin};
    const Block& a = blocks_[from / 4];
    Block& b = blocks_[to / 4];
    const std::size_t j = from % 4, k = to % 4;
    for (PoseRow row : poseRows) (b.pose.*row)[k] = (a.pose.*row)[j];
    for (Row row : rows) (b.*row)[k] = (a.*row)[j];
    b.pose.changes[k] = a.pose.changes[j];
    // Clears bit k, then puts bit j of the source there: from lane 3 to lane 1, bit 3 is shifted
    // down to bit 0 and up to bit 1. The other lanes' bits stay.
    b.pose.plain = (b.pose.plain & ~(1u << k)) | (a.pose.plain >> j & 1u) << k;
    b.pushed = (b.pushed & ~(1u << k)) | (a.pushed >> j & 1u) << k;
    b.transforms[k] = a.transforms[j];
    b.bodies[k] = a.bodies[j];
    // The body finds its lane through flight_, so it has to follow the move; otherwise land would
    // not recognise it.
    b.bodies[k]->flight_ = static_cast<std::uint32_t>(to);
}

void FlightSet::land(Rigidbody& b) {
    const std::uint32_t i = b.flight_;
    // A body that is not in this set is left alone, so landing it twice does no harm. The last
    // test catches a place that now belongs to another body.
    if (i == none || i >= count_ || &body(i) != &b) return;
    const Block& from = blocks_[i / 4];
    const std::size_t k = i % 4;
    b.velocity_ = glm::vec3(from.vx[k], from.vy[k], from.vz[k]);
    b.angularVelocity_ = glm::vec3(from.wx[k], from.wy[k], from.wz[k]);
    // Zero once integrate has used the push; otherwise the push of this step, still to be taken.
    // The pose needs no copy, as integrate has already written it to the transform.
    b.force_ = glm::vec3(from.fx[k], from.fy[k], from.fz[k]);
    b.flight_ = none;
    // With six bodies, landing place 1 moves the body from place 5 (block 1, lane 1) to block 0,
    // lane 1. Places are therefore not stable across a landing.
    const std::size_t last = --count_;
    if (i != last) moveLane(last, i);
}

// Lands from the end, so no lane has to be moved. The loop ends because each body's flight_
// matches its place and land takes one off count_.
void FlightSet::landAll() {
    while (count_ != 0) land(body(count_ - 1));
}

// i may be at most size(), which gives size() back. With ten bodies and i = 1, lanes 1 to 3 are
// checked singly, 4 to 7 as a block, then 8 and 9 singly.
std::size_t FlightSet::firstMoved(std::size_t i) const {
    const Block* const blocks = blocks_.data();
    const std::size_t count = count_;
    auto same = [&](std::size_t at) {
        const Block& b = blocks[at / 4];
        return b.transforms[at % 4]->changes() == b.pose.changes[at % 4];
    };
    for (; i < count && i % 4 != 0; ++i)
        if (!same(i)) return i;
    // Whole blocks at once, without a branch a lane: nearly always none moved.
    const Block* const end = blocks + count / 4;
    const Block* b = blocks + i / 4;
    for (; b != end; ++b) {
        const bool all =
            (b->transforms[0]->changes() == b->pose.changes[0]) & (b->transforms[1]->changes() == b->pose.changes[1]) &
            (b->transforms[2]->changes() == b->pose.changes[2]) & (b->transforms[3]->changes() == b->pose.changes[3]);
        if (!all) break;
    }
    // Finds the lane within the block that stopped the loop, or goes through the last, partly
    // filled block. The max keeps i from going back: with six bodies and i = 5, i is 6 here but
    // the block starts at 4.
    for (i = std::max(i, static_cast<std::size_t>(b - blocks) * 4); i < count; ++i)
        if (!same(i)) return i;
    return count;
}

// Takes over position, rotation and change count, so firstMoved sees the lane as unchanged again.
// Velocity and spin in the lane stay as they are.
void FlightSet::reread(std::size_t i) {
    Block& b = blocks_[i / 4];
    const std::size_t k = i % 4;
    const Transform& t = *b.transforms[k];
    const glm::vec3 p = t.position();
    const glm::quat q = t.rotation();
    b.pose.x[k] = p.x, b.pose.y[k] = p.y, b.pose.z[k] = p.z;
    b.pose.qx[k] = q.x, b.pose.qy[k] = q.y, b.pose.qz[k] = q.z, b.pose.qw[k] = q.w;
    b.pose.changes[k] = t.changes();
    b.pose.plain &= ~(1u << k);  // its scale and the rest looked at again at the next write
}

#if defined(__SSE2__)
namespace {

__m128 select(__m128 mask, __m128 yes, __m128 no) { return _mm_or_ps(_mm_and_ps(mask, yes), _mm_andnot_ps(mask, no)); }
// sqrt((x*x + y*y) + z*z), as glm::length.
__m128 length(__m128 x, __m128 y, __m128 z) {
    return _mm_sqrt_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(x, x), _mm_mul_ps(y, y)), _mm_mul_ps(z, z)));
}
// x - x is zero for a finite number and NaN for infinity or NaN, which equals nothing. One bad
// component clears the mask for the whole vector.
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
    // Shorter than the limit (which is never NaN): finite, and nothing to do. A length of no
    // number or no end, or one at or over the limit, goes the whole way.
    if (_mm_movemask_ps(_mm_cmplt_ps(length(x, y, z), limit)) == allLanes) return;
    const __m128 ok = finite(x, y, z);
    if (_mm_movemask_ps(ok) != allLanes) x = _mm_and_ps(ok, x), y = _mm_and_ps(ok, y), z = _mm_and_ps(ok, z);
    // Measured again, since a lane may just have been zeroed. Finite components whose squares
    // overflow give an infinite length, so the factor below is zero and the vector ends at zero.
    const __m128 size = length(x, y, z);
    const __m128 over = _mm_cmpgt_ps(size, limit);
    if (_mm_movemask_ps(over) == 0) return;
    // (6, 8, 0) with a limit of 5 has length 10 and is halved to (3, 4, 0). Lanes not over the
    // limit get a factor too, but select drops it.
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
    // Without a push, a lane speeds up by (0 / mass + gravity) * dt, or 0 * dt where it does not
    // fall: the same for every such lane, worked out once.
    const __m128 fallX = _mm_mul_ps(_mm_add_ps(zero, gx), step), fallY = _mm_mul_ps(_mm_add_ps(zero, gy), step);
    const __m128 fallZ = _mm_mul_ps(_mm_add_ps(zero, gz), step);
    // Zero, yet still added: a velocity of -0 becomes +0, just as on the path with pushes.
    const __m128 still = _mm_mul_ps(zero, step);
    auto mul = [](__m128 a, __m128 b) { return _mm_mul_ps(a, b); };
    // Read once: the stores below may be to anything, as far as the compiler knows.
    Block* const blocks = blocks_.data();
    // Six bodies make one full block and two in total; the second has only two lanes in use.
    const std::size_t count = count_, full = count / 4, total = (count + 3) / 4;
    for (std::size_t n = 0; n < total; ++n) {
        Block& b = blocks[n];
        WorldPoseLanes& pose = b.pose;
        // The sums of a body on its own (PhysicsWorld::integrateOne), a lane per body.
        const __m128 mass = _mm_load_ps(b.mass);
        const __m128 falls = _mm_load_ps(b.falls);
        const bool allFall = _mm_movemask_ps(falls) == allLanes;
        const bool pushed = b.pushed != 0;
        auto accelerated = [&](float* velocity, float* force, __m128 g, __m128 fall) {
            // One pushed lane sends its whole block down the longer path below; there the others
            // get 0 / mass + gravity, the same sum as fall.
            if (!pushed) return _mm_add_ps(_mm_load_ps(velocity), allFall ? fall : select(falls, fall, still));
            __m128 a = _mm_div_ps(_mm_load_ps(force), mass);
            a = allFall ? _mm_add_ps(a, g) : select(falls, _mm_add_ps(a, g), a);
            // A push lasts one step; cleared here, it is neither taken again nor given back by
            // land.
            _mm_store_ps(force, zero);
            return _mm_add_ps(_mm_load_ps(velocity), mul(a, step));
        };
        __m128 vx = accelerated(b.vx, b.fx, gx, fallX);
        __m128 vy = accelerated(b.vy, b.fy, gy, fallY);
        __m128 vz = accelerated(b.vz, b.fz, gz, fallZ);
        b.pushed = 0;
        __m128 wx = _mm_load_ps(b.wx), wy = _mm_load_ps(b.wy), wz = _mm_load_ps(b.wz);
        slow(vx, vy, vz, _mm_load_ps(b.drag), step);
        slow(wx, wy, wz, _mm_load_ps(b.angularDrag), step);
        settle(vx, vy, vz, limit);
        settle(wx, wy, wz, _mm_load_ps(b.maxSpin));
        _mm_store_ps(b.vx, vx), _mm_store_ps(b.vy, vy), _mm_store_ps(b.vz, vz);
        _mm_store_ps(b.wx, wx), _mm_store_ps(b.wy, wy), _mm_store_ps(b.wz, wz);
        // Tested after drag and limits, so a vector that settle set to zero counts as standing
        // still.
        const __m128 moves = nonZero(vx, vy, vz);
        const __m128 turns = nonZero(wx, wy, wz);

        // q + (w * q) * (dt / 2), normalized, with w = (0, the angular velocity): glm's product
        // and normalize, term by term.
        const __m128 qx = _mm_load_ps(pose.qx), qy = _mm_load_ps(pose.qy);
        const __m128 qz = _mm_load_ps(pose.qz), qw = _mm_load_ps(pose.qw);
        const __m128 rx = _mm_sub_ps(_mm_add_ps(_mm_add_ps(mul(zero, qx), mul(wx, qw)), mul(wy, qz)), mul(wz, qy));
        const __m128 ry = _mm_sub_ps(_mm_add_ps(_mm_add_ps(mul(zero, qy), mul(wy, qw)), mul(wz, qx)), mul(wx, qz));
        const __m128 rz = _mm_sub_ps(_mm_add_ps(_mm_add_ps(mul(zero, qz), mul(wz, qw)), mul(wx, qy)), mul(wy, qx));
        const __m128 rw = _mm_sub_ps(_mm_sub_ps(_mm_sub_ps(mul(zero, qw), mul(wx, qx)), mul(wy, qy)), mul(wz, qz));
        // A spin of 2 about y from identity, with dt = 0.02, gives (0, 0.02, 0, 1) before
        // normalizing: a turn of about 0.04, which is spin times dt.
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
        // A lane that does not turn keeps its rotation to the bit; normalizing it again could
        // change the last digits.
        if (turning != allLanes) {
            newX = select(turns, newX, qx), newY = select(turns, newY, qy);
            newZ = select(turns, newZ, qz), newW = select(turns, newW, qw);
        }
        _mm_store_ps(pose.qx, newX), _mm_store_ps(pose.qy, newY);
        _mm_store_ps(pose.qz, newZ), _mm_store_ps(pose.qw, newW);
        const int moving = _mm_movemask_ps(moves);
        auto moved = [&](float* axis, __m128 v) {
            const __m128 p = _mm_load_ps(axis);
            // Uses the velocity after this step's gravity: from rest, with gravity -10 and dt =
            // 0.02, the speed is -0.2 and the move -0.004.
            const __m128 there = _mm_add_ps(p, mul(v, step));
            _mm_store_ps(axis, moving == allLanes ? there : select(moves, there, p));
        };
        moved(pose.x, vx), moved(pose.y, vy), moved(pose.z, vz);

        // With six bodies the second block gets (1 << 2) - 1 = 3, its two lower lanes. Full blocks
        // are told apart first, as count - 4 * n could exceed the width of the shift.
        const unsigned lanes = n < full ? 0xfu : (1u << (count - 4 * n)) - 1u;
        const unsigned written = static_cast<unsigned>(moving | turning) & lanes;
        if (written != 0) Transform::setWorldPoses(b.transforms, written, pose);
    }
}
#else
// Without SSE2 this does nothing: velocities and poses stay as they were.
void FlightSet::integrate(float, const glm::vec3&, float) {}
#endif

}  // namespace bd
