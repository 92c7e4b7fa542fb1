#include "platform/physics/body_store.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <utility>

#include <glm/geometric.hpp>

#include "platform/core/quat_lanes.h"
#include "platform/core/transform.h"
#include "platform/core/wide.h"
#include "platform/physics/rigidbody.h"

namespace bd {
namespace {

// Lanes k of `live` all ones.
Float4 laneMask(unsigned live) {
    auto on = [&](unsigned k) { return (live >> k & 1u) ? 0xffffffffu : 0u; };
    return Float4::setBits(on(0), on(1), on(2), on(3));
}

// A row written back in the live lanes only: the others belong to bodies this step does not
// move here.
void put(float* row, Float4 value, unsigned live, Float4 mask) {
    if (live != 0xfu) value = select(mask, value, Float4::load(row));
    value.store(row);
}

// sqrt((x*x + y*y) + z*z), as glm::length.
Float4 length(Float4 x, Float4 y, Float4 z) { return sqrt((x * x + y * y) + z * z); }
Float4 finite(Float4 x, Float4 y, Float4 z) {
    const Float4 zero = Float4::zero();
    return ((x - x) == zero) & ((y - y) == zero) & ((z - z) == zero);
}
Float4 nonZero(Float4 x, Float4 y, Float4 z) {
    const Float4 zero = Float4::zero();
    return (x != zero) | (y != zero) | (z != zero);
}
constexpr unsigned allLanes = 0xfu;

// A vector a body, in three lanes x, y, z: zero where not finite, then no longer than `limit`
// (v *= limit / |v|), as the sums of a body on its own.
[[gnu::always_inline]] inline void clampLength(Float4& x, Float4& y, Float4& z, Float4 limit) {
    // Shorter than the limit (which is never NaN): finite, and nothing to do. A length of no
    // number or no end, or one at or over the limit, goes the whole way.
    if (signs(length(x, y, z) < limit) == allLanes) return;
    const Float4 ok = finite(x, y, z);
    if (signs(ok) != allLanes) x = ok & x, y = ok & y, z = ok & z;
    const Float4 size = length(x, y, z);
    const Float4 over = size > limit;
    if (signs(over) == 0) return;
    const Float4 by = limit / size;
    x = select(over, x * by, x);
    y = select(over, y * by, y);
    z = select(over, z * by, z);
}

// v /= 1 + drag * dt; without drag the division is by one, exactly: left out where no lane has any.
[[gnu::always_inline]] inline void slow(Float4& x, Float4& y, Float4& z, Float4 drag, Float4 step) {
    if (signs(drag != Float4::zero()) == 0) return;
    const Float4 by = Float4::splat(1.0f) + drag * step;
    x = x / by, y = y / by, z = z / by;
}

}  // namespace

BodyStore::~BodyStore() {
    landAll();
    if (rider_) rider_->homeGone(*this);
}

// --- membership

void BodyStore::grow() {
    if (size_ % 4 != 0) return;
    // Left as made: each block is filled in below as it opens, each row as its body joins.
    if (size_ == chunks_.size() * chunkPlaces) chunks_.push_back(std::unique_ptr<Chunk>(new Chunk));
    Motion& m = motion(size_);
    std::memset(static_cast<void*>(&m), 0, sizeof m);
    for (float& w : m.qw) w = 1.0f;
    TraitLanes& t = traitLanes(size_);
    std::memset(static_cast<void*>(&t), 0, sizeof t);
    for (float& mass : t.mass) mass = 1.0f;
    RiderLanes& r = riders(size_);
    std::memset(static_cast<void*>(&r), 0, sizeof r);
}

BodyId BodyStore::add(Rigidbody& body, Transform& transform, const BodyTraits& traits) {
    closeHoles();  // before its index, maybe a freed one, can be listed
    std::uint32_t index;
    if (!freeIndices_.empty()) {
        index = freeIndices_.back();
        freeIndices_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back({0, free});
    }
    grow();
    const std::size_t place = size_++;
    slots_[index].place = static_cast<std::uint32_t>(place);
    row(place) = {&body, &transform, glm::vec3(0.0f), index, traits.solverIterations, traits.kinematic};
    // At rest at the origin, unturned, with its traits: written straight into its lanes (a
    // place past the bodies in flight owes no step).
    Motion& m = motion(place);
    const std::size_t k = place % 4;
    m.x[k] = m.y[k] = m.z[k] = 0.0f;
    m.qx[k] = m.qy[k] = m.qz[k] = 0.0f;
    m.qw[k] = 1.0f;
    m.vx[k] = m.vy[k] = m.vz[k] = m.wx[k] = m.wy[k] = m.wz[k] = 0.0f;
    m.fx[k] = m.fy[k] = m.fz[k] = m.tx[k] = m.ty[k] = m.tz[k] = 0.0f;
    m.pushed &= ~(1u << k);
    writeTraits(place, traits);
    // Mostly the highest index yet, or a freed one: the walk's order kept either way.
    if (!traits.kinematic) {
        if (grounded_.empty() || grounded_.back() < index)
            grounded_.push_back(index);
        else
            grounded_.insert(std::lower_bound(grounded_.begin(), grounded_.end(), index), index);
    }
    return {index, slots_[index].generation};
}

void BodyStore::remove(BodyId id) {
    if (!valid(id)) return;
    std::size_t place = slots_[id.index].place;
    if (place < flying_) {
        // Its pose handed back (poseLeft, which lets the body stay where it is); the last in
        // flight takes its place.
        removing_ = true;
        row(place).transform->leaveHome();
        removing_ = false;
        const std::size_t lastFlying = --flying_;
        if (place != lastFlying) moveLane(lastFlying, place);
        place = lastFlying;
    }
    if (!row(place).kinematic) holes_ = true;  // closed up before the walk is next read or added to
    // The last one takes its place: what was its own goes.
    const std::size_t last = --size_;
    if (place != last) moveLane(last, place);
    slots_[id.index].place = free;
    ++slots_[id.index].generation;
    freeIndices_.push_back(id.index);
}

namespace {
// One lane of `rows` rows of four floats at a, and one of those at b, traded; a and b point
// at the lanes. Out of line, every row is a fixed step from them: inlined, the compiler kept
// each row's offset apart (shared with the other blocks' rows), some 10 instructions a row.
template <int rows>
[[gnu::noinline]] void swapLanes(float* a, float* b) {
#pragma GCC unroll 20
    for (int r = 0; r < rows; ++r) std::swap(a[4 * r], b[4 * r]);
}
template <int rows>
[[gnu::noinline]] void copyLanes(const float* a, float* b) {
#pragma GCC unroll 20
    for (int r = 0; r < rows; ++r) b[4 * r] = a[4 * r];
}
// Bit `aBit` of a and bit `bBit` of b traded (each a single set bit).
void swapBit(unsigned& a, unsigned& b, unsigned aBit, unsigned bBit) {
    const bool inA = (a & aBit) != 0, inB = (b & bBit) != 0;
    a = (a & ~aBit) | (inB ? aBit : 0u);
    b = (b & ~bBit) | (inA ? bBit : 0u);
}
}  // namespace

void BodyStore::swapPlaces(std::size_t a, std::size_t b) {
    if (a == b) return;
    // The rows of each block lie one after another, four floats each.
    static_assert(offsetof(Motion, tz) == 18 * sizeof(float[4]));
    static_assert(offsetof(TraitLanes, maxSpin) == 4 * sizeof(float[4]));
    static_assert(offsetof(RiderLanes, highZ) == 14 * sizeof(float[4]));
    Motion& ma = motion(a);
    Motion& mb = motion(b);
    const std::size_t j = a % 4, k = b % 4;
    const unsigned bitA = 1u << j, bitB = 1u << k;
    swapLanes<19>(ma.x + j, mb.x + k);
    swapLanes<5>(traitLanes(a).mass + j, traitLanes(b).mass + k);
    std::swap(ma.stamps[j], mb.stamps[k]);
    swapBit(ma.watched, mb.watched, bitA, bitB);
    swapBit(ma.pushed, mb.pushed, bitA, bitB);
    RiderLanes& ra = riders(a);
    RiderLanes& rb = riders(b);
    // Nothing of a rider's where neither has one (a body taking off never has).
    if ((ra.riding & bitA) | (rb.riding & bitB)) {
        swapLanes<15>(ra.cx + j, rb.cx + k);
        std::swap(ra.tags[j], rb.tags[k]);
        swapBit(ra.riding, rb.riding, bitA, bitB);
        swapBit(ra.seen, rb.seen, bitA, bitB);
        swapBit(ra.forced, rb.forced, bitA, bitB);
    }
    Row& rowA = row(a);
    Row& rowB = row(b);
    std::swap(rowA, rowB);
    slots_[rowA.index].place = static_cast<std::uint32_t>(a);
    slots_[rowB.index].place = static_cast<std::uint32_t>(b);
}

void BodyStore::moveLane(std::size_t from, std::size_t to) {
    Motion& mf = motion(from);
    Motion& mt = motion(to);
    const std::size_t j = from % 4, k = to % 4;
    auto copyBit = [&](unsigned a, unsigned& b) { b = (b & ~(1u << k)) | (a >> j & 1u) << k; };
    copyLanes<19>(mf.x + j, mt.x + k);
    copyLanes<5>(traitLanes(from).mass + j, traitLanes(to).mass + k);
    mt.stamps[k] = mf.stamps[j];
    copyBit(mf.watched, mt.watched);
    copyBit(mf.pushed, mt.pushed);
    RiderLanes& rf = riders(from);
    RiderLanes& rt = riders(to);
    if (rf.riding >> j & 1u) {
        copyLanes<15>(rf.cx + j, rt.cx + k);
        rt.tags[k] = rf.tags[j];
    }
    copyBit(rf.riding, rt.riding);
    copyBit(rf.seen, rt.seen);
    copyBit(rf.forced, rt.forced);
    const Row& moved = row(to) = row(from);
    slots_[moved.index].place = static_cast<std::uint32_t>(to);
}

std::vector<std::uint32_t>& BodyStore::grounded() {
    closeHoles();
    return grounded_;
}

void BodyStore::closeHoles() {
    // Bodies switched off or landed by the hundred: one pass, not a shift each.
    if (!holes_) return;
    const auto gone = [this](std::uint32_t index) { return slots_[index].place == free; };
    // Those switched off since they landed (the pieces of a swept set land and go at once) are
    // dropped before the sort, not merged in and picked out again.
    std::erase_if(landed_, gone);
    if (!landed_.empty()) {
        std::sort(landed_.begin(), landed_.end());
        const auto middle = static_cast<std::ptrdiff_t>(grounded_.size());
        grounded_.insert(grounded_.end(), landed_.begin(), landed_.end());
        std::inplace_merge(grounded_.begin(), grounded_.begin() + middle, grounded_.end());
        landed_.clear();
    }
    std::erase_if(grounded_, gone);
    holes_ = false;
}

// --- one body's state

glm::vec3 BodyStore::velocity(BodyId id) const {
    const std::size_t place = settledPlace(id);
    if (place == free) return glm::vec3(0.0f);
    const Motion& m = motion(place);
    const std::size_t k = place % 4;
    return {m.vx[k], m.vy[k], m.vz[k]};
}

glm::vec3 BodyStore::angularVelocity(BodyId id) const {
    const std::size_t place = settledPlace(id);
    if (place == free) return glm::vec3(0.0f);
    const Motion& m = motion(place);
    const std::size_t k = place % 4;
    return {m.wx[k], m.wy[k], m.wz[k]};
}

void BodyStore::setVelocity(BodyId id, const glm::vec3& v) {
    const std::size_t place = settledPlace(id);
    if (place == free) return;
    Motion& m = motion(place);
    const std::size_t k = place % 4;
    m.vx[k] = v.x, m.vy[k] = v.y, m.vz[k] = v.z;
}

void BodyStore::setAngularVelocity(BodyId id, const glm::vec3& w) {
    const std::size_t place = settledPlace(id);
    if (place == free) return;
    Motion& m = motion(place);
    const std::size_t k = place % 4;
    m.wx[k] = w.x, m.wy[k] = w.y, m.wz[k] = w.z;
}

void BodyStore::spinBy(BodyId id, const glm::vec3& change) {
    const std::size_t place = settledPlace(id);
    if (place == free) return;
    Motion& m = motion(place);
    const std::size_t k = place % 4;
    glm::vec3 w = glm::vec3(m.wx[k], m.wy[k], m.wz[k]) + change;
    const float spin = glm::length(w);
    const float limit = traitLanes(place).maxSpin[k];
    if (spin > limit) w *= limit / spin;
    m.wx[k] = w.x, m.wy[k] = w.y, m.wz[k] = w.z;
}

void BodyStore::push(BodyId id, const glm::vec3& f) {
    const std::size_t place = settledPlace(id);
    if (place == free) return;
    Motion& m = motion(place);
    const std::size_t k = place % 4;
    const glm::vec3 sum = glm::vec3(m.fx[k], m.fy[k], m.fz[k]) + f;
    m.fx[k] = sum.x, m.fy[k] = sum.y, m.fz[k] = sum.z;
    m.pushed |= 1u << k;
}

void BodyStore::twist(BodyId id, const glm::vec3& torque) {
    const std::size_t place = settledPlace(id);
    if (place == free) return;
    Motion& m = motion(place);
    const std::size_t k = place % 4;
    const glm::vec3 sum = glm::vec3(m.tx[k], m.ty[k], m.tz[k]) + torque;
    m.tx[k] = sum.x, m.ty[k] = sum.y, m.tz[k] = sum.z;
    twisted_.push_back(id.index);
}

void BodyStore::stop(BodyId id) {
    const std::size_t place = settledPlace(id);
    if (place == free) return;
    Motion& m = motion(place);
    const std::size_t k = place % 4;
    m.vx[k] = m.vy[k] = m.vz[k] = m.wx[k] = m.wy[k] = m.wz[k] = 0.0f;
    m.fx[k] = m.fy[k] = m.fz[k] = m.tx[k] = m.ty[k] = m.tz[k] = 0.0f;
    m.pushed &= ~(1u << k);
}

BodyTraits BodyStore::traits(BodyId id) const {
    if (!valid(id)) return {};
    const std::size_t place = slots_[id.index].place;
    const TraitLanes& t = traitLanes(place);
    const std::size_t k = place % 4;
    BodyTraits out;
    out.mass = t.mass[k];
    out.drag = t.drag[k];
    out.angularDrag = t.angularDrag[k];
    out.maxAngularVelocity = t.maxSpin[k];
    std::uint32_t falls;
    std::memcpy(&falls, &t.falls[k], sizeof falls);
    out.useGravity = falls != 0;
    out.kinematic = row(place).kinematic;
    out.solverIterations = row(place).iterations;
    return out;
}

void BodyStore::setTraits(BodyId id, const BodyTraits& traits) {
    const std::size_t place = settledPlace(id);
    if (place != free) writeTraits(place, traits);
}

void BodyStore::writeTraits(std::size_t place, const BodyTraits& traits) {
    TraitLanes& t = traitLanes(place);
    const std::size_t k = place % 4;
    t.mass[k] = traits.mass;
    t.drag[k] = traits.drag;
    t.angularDrag[k] = traits.angularDrag;
    t.maxSpin[k] = traits.maxAngularVelocity;
    const std::uint32_t falls = traits.useGravity ? 0xffffffffu : 0u;
    std::memcpy(&t.falls[k], &falls, sizeof falls);
    row(place).iterations = traits.solverIterations;
}

std::optional<glm::vec3> BodyStore::takeKinematicMove(std::uint32_t index, float dt) {
    if (index >= slots_.size() || slots_[index].place == free) return std::nullopt;
    const std::size_t place = slots_[index].place;
    Row& r = row(place);
    if (!r.kinematic) return std::nullopt;  // never in flight, so nothing to settle
    const glm::vec3 position = r.transform->position();
    const glm::vec3 velocity = (position - r.lastPosition) / dt;
    Motion& m = motion(place);
    const std::size_t k = place % 4;
    m.vx[k] = velocity.x, m.vy[k] = velocity.y, m.vz[k] = velocity.z;
    r.lastPosition = position;
    return velocity;
}

void BodyStore::setKinematic(BodyId id, bool kinematic) {
    if (!valid(id) || row(slots_[id.index].place).kinematic == kinematic) return;
    closeHoles();
    std::size_t place = slots_[id.index].place;
    if (place < flying_) {
        row(place).transform->leaveHome();
        closeHoles();
        place = slots_[id.index].place;
    }
    row(place).kinematic = kinematic;
    const auto at = std::lower_bound(grounded_.begin(), grounded_.end(), id.index);
    if (kinematic) {
        if (at != grounded_.end() && *at == id.index) grounded_.erase(at);
    } else if (at == grounded_.end() || *at != id.index) {
        grounded_.insert(at, id.index);
    }
}

// --- flight

bool BodyStore::takeOff(std::uint32_t index, float dt) {
    settle();  // the last step's, without this one
    std::size_t place = slots_[index].place;
    Transform& t = *row(place).transform;
    // The pose as it stands, read before it is homed here.
    const glm::vec3 p = t.position();
    const glm::quat q = t.rotation();
    if (!t.enterHome(*this, index, stamp_)) return false;
    swapPlaces(place, flying_);
    place = flying_++;
    Motion& m = motion(place);
    const std::size_t k = place % 4;
    m.x[k] = p.x, m.y[k] = p.y, m.z[k] = p.z;
    m.qx[k] = q.x, m.qy[k] = q.y, m.qz[k] = q.z, m.qw[k] = q.w;
    m.stamps[k] = stamp_;
    m.watched = (m.watched & ~(1u << k)) | (t.watched() ? 1u << k : 0u);
    if (t.watched()) ++watchedFlying_;
    // This step's twist, as the body on its own takes it.
    const glm::vec3 torque(m.tx[k], m.ty[k], m.tz[k]);
    if (torque != glm::vec3(0.0f)) {
        const glm::vec3 w = glm::vec3(m.wx[k], m.wy[k], m.wz[k]) + torque / row(place).owner->inertia() * dt;
        m.wx[k] = w.x, m.wy[k] = w.y, m.wz[k] = w.z;
        m.tx[k] = m.ty[k] = m.tz[k] = 0.0f;
    }
    return true;
}

void BodyStore::poseLeft(std::uint32_t index) {
    std::size_t last = slots_[index].place;
    if (!removing_) {
        last = --flying_;
        swapPlaces(slots_[index].place, last);
    }
    const unsigned lane = last % 4, bit = 1u << lane;
    if (motion(last).watched & bit) --watchedFlying_;
    motion(last).watched &= ~bit;
    landed_.push_back(index);
    holes_ = true;  // merged into the walk before it is next read or added to
    RiderLanes& r = riders(last);
    if (!(r.riding & bit)) return;
    r.riding &= ~bit;
    r.seen &= ~bit;
    r.forced &= ~bit;
    rider_->rideEnded(r.tags[lane], r, lane);
}

RiderLanes* BodyStore::ride(std::uint32_t index, PoseRider& rider, unsigned& lane) {
    const std::size_t place = slots_[index].place;
    const unsigned bit = 1u << (place % 4);
    lane = static_cast<unsigned>(place % 4);
    RiderLanes& r = riders(place);
    if (r.riding & bit) return nullptr;
    rider_ = &rider;
    r.riding |= bit;
    r.seen &= ~bit;
    r.forced &= ~bit;
    return &r;
}

RiderLanes& BodyStore::riderLanes(std::uint32_t index, unsigned& lane) {
    const std::size_t place = slots_[index].place;
    lane = static_cast<unsigned>(place % 4);
    return riders(place);
}

void BodyStore::unride(std::uint32_t index) {
    const std::size_t place = slots_[index].place;
    const unsigned bit = 1u << (place % 4);
    RiderLanes& r = riders(place);
    r.riding &= ~bit;
    r.seen &= ~bit;
    r.forced &= ~bit;
}

void BodyStore::riderGone(PoseRider& rider) {
    if (rider_ == &rider) rider_ = nullptr;
}

void BodyStore::visitRiders(PoseRider& rider) {
    if (&rider != rider_) return;
    if (owed_) {
        owed_ = false;
        integrateFlying(owedStep_, &rider);
        return;
    }
    // A chunk at a time: its blocks lie one after another, the next chunk's elsewhere.
    const std::size_t total = (flying_ + 3) / 4;
    for (std::size_t first = 0; first < total; first += chunkBlocks) {
        Chunk& c = *chunks_[first / chunkBlocks];
        rider.rideBlocks(poseBlocks(c.motion), c.riders, std::min(chunkBlocks, total - first));
    }
}

void BodyStore::landAll() {
    while (flying_ != 0) row(flying_ - 1).transform->leaveHome();
}

PoseBlocks BodyStore::poseBlocks(const Motion* first) {
    static_assert(offsetof(Motion, qw) == 6 * sizeof(float[4]) && sizeof(Motion) % sizeof(float[4]) == 0);
    return {first->x, sizeof(Motion) / sizeof(float)};
}

HomedPose BodyStore::homedPose(std::uint32_t index) const {
    settle();
    const std::size_t place = slots_[index].place;
    const Motion& m = motion(place);
    const std::size_t k = place % 4;
    return {{m.x[k], m.y[k], m.z[k]}, {m.qw[k], m.qx[k], m.qy[k], m.qz[k]}, m.stamps[k]};
}

// --- the integrator

struct BodyStore::Moved {
    Float4 moves, turns;  // the lanes whose velocity, or spin, is not nothing
    unsigned moveLanes, turnLanes;
};

// A step's numbers in every lane, worked out once for a walk. Without a push, a lane speeds up
// by (0 / mass + gravity) * dt, or 0 * dt where it does not fall: the same for every such lane.
struct BodyStore::StepLanes {
    explicit StepLanes(const Step& s)
        : step(Float4::splat(s.dt)),
          half(Float4::splat(0.5f * s.dt)),
          maxSpeed(Float4::splat(s.maxSpeed)),
          gravity{Float4::splat(s.gravity.x), Float4::splat(s.gravity.y), Float4::splat(s.gravity.z)},
          fall{(Float4::zero() + gravity[0]) * step, (Float4::zero() + gravity[1]) * step,
               (Float4::zero() + gravity[2]) * step},
          still(Float4::zero() * step) {}
    Float4 step, half, maxSpeed;
    Float4 gravity[3];
    Float4 fall[3];
    Float4 still;
};

template <bool whole>
[[gnu::always_inline]] inline BodyStore::Moved BodyStore::stepVelocities(Motion& m, const TraitLanes& t, unsigned live,
                                                                         const StepLanes& s) {
    const Float4 mask = whole ? Float4::zero() : laneMask(live);
    auto store = [&](float* row, Float4 value) {
        if (whole)
            value.store(row);
        else
            put(row, value, live, mask);
    };
    const Float4 zero = Float4::zero();
    // The sums of a body on its own, a lane per body: v += (force / mass + gravity) * dt.
    const Float4 falls = Float4::load(t.falls);
    // A lane with no push since its last step has a force of +0 on every axis; the sums of
    // the pushed lanes give it the same bits.
    const bool pushed = (m.pushed & live) != 0;
    const bool allFall = signs(falls) == allLanes;
    Float4 vx = Float4::load(m.vx), vy = Float4::load(m.vy), vz = Float4::load(m.vz);
    if (pushed) {
        const Float4 fx = Float4::load(m.fx), fy = Float4::load(m.fy), fz = Float4::load(m.fz);
        const Float4 mass = Float4::load(t.mass);
        auto accelerated = [&](Float4 v, Float4 f, Float4 g) {
            Float4 a = f / mass;
            a = allFall ? a + g : select(falls, a + g, a);
            return v + a * s.step;
        };
        vx = accelerated(vx, fx, s.gravity[0]), vy = accelerated(vy, fy, s.gravity[1]);
        vz = accelerated(vz, fz, s.gravity[2]);
        store(m.fx, zero), store(m.fy, zero), store(m.fz, zero);
        m.pushed &= ~live;
    } else if (allFall) {
        vx = vx + s.fall[0], vy = vy + s.fall[1], vz = vz + s.fall[2];
    } else {
        vx = vx + select(falls, s.fall[0], s.still), vy = vy + select(falls, s.fall[1], s.still);
        vz = vz + select(falls, s.fall[2], s.still);
    }
    Float4 wx = Float4::load(m.wx), wy = Float4::load(m.wy), wz = Float4::load(m.wz);
    slow(vx, vy, vz, Float4::load(t.drag), s.step);
    slow(wx, wy, wz, Float4::load(t.angularDrag), s.step);
    clampLength(vx, vy, vz, s.maxSpeed);
    clampLength(wx, wy, wz, Float4::load(t.maxSpin));
    store(m.vx, vx), store(m.vy, vy), store(m.vz, vz);
    store(m.wx, wx), store(m.wy, wy), store(m.wz, wz);
    const Float4 moves = nonZero(vx, vy, vz), turns = nonZero(wx, wy, wz);
    return {moves, turns, signs(moves) & live, signs(turns) & live};
}

[[gnu::always_inline]] inline void BodyStore::stepPoses(Motion& m, const Moved& moved, const StepLanes& s) {
    if (moved.turnLanes != 0) {
        // q + (w * q) * (dt / 2), normalized, with w = (0, the angular velocity).
        const Float4 wx = Float4::load(m.wx), wy = Float4::load(m.wy), wz = Float4::load(m.wz);
        const QuatLanes q{Float4::load(m.qx), Float4::load(m.qy), Float4::load(m.qz), Float4::load(m.qw)};
        const QuatLanes r = quatProduct(QuatLanes{wx, wy, wz, Float4::zero()}, q);
        const QuatLanes turned =
            quatNormalized(QuatLanes{q.x + r.x * s.half, q.y + r.y * s.half, q.z + r.z * s.half, q.w + r.w * s.half});
        const unsigned lanes = moved.turnLanes;
        const Float4 mask = lanes == allLanes ? moved.turns : (moved.turns & laneMask(lanes));
        put(m.qx, turned.x, lanes, mask), put(m.qy, turned.y, lanes, mask);
        put(m.qz, turned.z, lanes, mask), put(m.qw, turned.w, lanes, mask);
    }
    if (moved.moveLanes != 0) {
        const unsigned lanes = moved.moveLanes;
        const Float4 mask = lanes == allLanes ? moved.moves : (moved.moves & laneMask(lanes));
        auto along = [&](float* axis, const float* v) {
            put(axis, Float4::load(axis) + Float4::load(v) * s.step, lanes, mask);
        };
        along(m.x, m.vx), along(m.y, m.vy), along(m.z, m.vz);
    }
}

void BodyStore::moveGrounded(std::uint32_t index, const Step& s) {
    const std::size_t place = slots_[index].place;
    Motion& m = motion(place);
    const std::size_t k = place % 4;
    const unsigned lane = 1u << k;
    const glm::vec3 torque(m.tx[k], m.ty[k], m.tz[k]);
    if (torque != glm::vec3(0.0f)) {
        const glm::vec3 w = glm::vec3(m.wx[k], m.wy[k], m.wz[k]) + torque / row(place).owner->inertia() * s.dt;
        m.wx[k] = w.x, m.wy[k] = w.y, m.wz[k] = w.z;
        m.tx[k] = m.ty[k] = m.tz[k] = 0.0f;
    }
    const StepLanes lanes(s);
    const Moved moved = stepVelocities<false>(m, traitLanes(place), lane, lanes);
    if (!(moved.moveLanes | moved.turnLanes)) return;
    // Both read before either is written: a write makes the transform work its matrices out
    // again on the next read.
    Transform& t = *row(place).transform;
    const glm::vec3 p = t.position();
    const glm::quat q = t.rotation();
    m.x[k] = p.x, m.y[k] = p.y, m.z[k] = p.z;
    m.qx[k] = q.x, m.qy[k] = q.y, m.qz[k] = q.z, m.qw[k] = q.w;
    stepPoses(m, moved, lanes);
    if (moved.moveLanes) t.setPosition({m.x[k], m.y[k], m.z[k]});
    if (moved.turnLanes) t.setRotation({m.qw[k], m.qx[k], m.qy[k], m.qz[k]});
}

void BodyStore::moveFlying(const Step& s) {
    settle();
    // A twist on a body in flight, as the body on its own takes it.
    for (std::uint32_t index : twisted_) {
        if (slots_[index].place == free || slots_[index].place >= flying_) continue;
        const std::size_t place = slots_[index].place;
        Motion& m = motion(place);
        const std::size_t k = place % 4;
        const glm::vec3 torque(m.tx[k], m.ty[k], m.tz[k]);
        if (torque == glm::vec3(0.0f)) continue;
        const glm::vec3 w = glm::vec3(m.wx[k], m.wy[k], m.wz[k]) + torque / row(place).owner->inertia() * s.dt;
        m.wx[k] = w.x, m.wy[k] = w.y, m.wz[k] = w.z;
        m.tx[k] = m.ty[k] = m.tz[k] = 0.0f;
    }
    twisted_.clear();
    if (flying_ == 0) return;
    if (watchedFlying_ != 0) return integrateFlying(s, nullptr);
    owed_ = true;
    owedStep_ = s;
}

void BodyStore::takeOwedStep() {
    owed_ = false;
    integrateFlying(owedStep_, nullptr);
}

void BodyStore::integrateFlying(const Step& step, PoseRider* rider) {
    const StepLanes s(step);
    const std::uint32_t stamp = ++stamp_;
    const std::size_t full = flying_ / 4, total = (flying_ + 3) / 4;
    const Float4 stamps = Float4::splatBits(stamp);
    auto written = [&](std::size_t n, Motion& m, const Moved& moved, unsigned live) {
        const unsigned lanes = moved.moveLanes | moved.turnLanes;
        Float4 mask = moved.moves | moved.turns;
        if (live != allLanes) mask = mask & laneMask(live);
        select(mask, stamps, Float4::loadBitsUnaligned(m.stamps)).storeBitsUnaligned(m.stamps);
        if (!(lanes & m.watched)) return;
        for (unsigned k = 0; k < 4; ++k)
            if ((lanes & m.watched) >> k & 1u) {
                const std::uint32_t index = row(4 * n + k).index;
                toTell_.push_back({index, slots_[index].generation});
            }
    };
    // A few blocks moved, then judged while they are still at hand: a run of them never
    // reaches from one chunk into the next.
    constexpr std::size_t run = 8;
    static_assert(chunkBlocks % run == 0);
    for (std::size_t first = 0; first < total; first += run) {
        const std::size_t end = std::min(total, first + run);
        Chunk& c = *chunks_[first / chunkBlocks];
        Motion* const blocks = c.motion + first % chunkBlocks;
        const TraitLanes* const traits = c.traits + first % chunkBlocks;
        for (std::size_t n = first; n < end; ++n) {
            const bool whole = n < full;
            const unsigned live = whole ? allLanes : (1u << (flying_ - 4 * full)) - 1u;
            Motion& m = blocks[n - first];
            const Moved moved = whole ? stepVelocities<true>(m, traits[n - first], live, s)
                                      : stepVelocities<false>(m, traits[n - first], live, s);
            if ((moved.moveLanes | moved.turnLanes) == 0) continue;
            stepPoses(m, moved, s);
            written(n, m, moved, live);
        }
        if (rider) rider->rideBlocks(poseBlocks(blocks), c.riders + first % chunkBlocks, end - first);
    }
    // After the pass: a watcher may change what flies.
    for (std::size_t i = 0; i < toTell_.size(); ++i) {
        const BodyId id = toTell_[i];
        if (inFlight(id)) row(slots_[id.index].place).transform->tellHomeMoved();
    }
    toTell_.clear();
}

}  // namespace bd
