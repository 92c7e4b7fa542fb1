#include "platform/render/visibility_system.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "platform/core/quat_lanes.h"
#include "platform/core/scene_object.h"
#include "platform/core/wide.h"
#include "platform/core/world.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/placed_bounds.h"

namespace bd {
namespace {

bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A group's verdict stands for each member's only where the sums stay ordinary numbers.
bool finite(const Camera::Frustum& f) {
    for (const glm::vec4& p : f)
        if (!finite(glm::vec3(p)) || !std::isfinite(p.w)) return false;
    return true;
}

bool sameViews(const std::vector<Camera::Frustum>& a, const std::vector<Camera::Frustum>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(a[0])) == 0);
}

constexpr unsigned blockShift = 2;  // a block is 4 x 4 x 4 groups

// A fresh scene has thousands still after its first pass. At most this many come to rest in
// one pass; the others wait loose a pass or more, which costs little while they stay still
// (their transforms' counts of changes tell so), and the work of a build's next frame is
// shared among the frames after it.
constexpr std::size_t restPerPass = 1024;
constexpr std::uint64_t axisMask = (std::uint64_t{1} << 21) - 1;

std::uint64_t cellKey(const glm::vec3& min, const glm::vec3& max, float size) {
    const glm::vec3 c = (min + max) * (0.5f / size);
    auto axis = [](float v) {
        // Clamped to whole numbers first, then rounded down by hand: std::floor is a library
        // call here, paid for every renderer that comes to rest.
        const float held = std::clamp(v, -1048576.0f, 1048575.0f);
        const auto toZero = static_cast<std::int64_t>(held);
        const std::int64_t down = toZero - std::int64_t(static_cast<float>(toZero) > held);
        return static_cast<std::uint64_t>(down + 1048576);
    };
    return axis(c.x) << 42 | axis(c.y) << 21 | axis(c.z);
}

std::uint64_t blockKey(std::uint64_t cell) {
    return ((cell >> 42 & axisMask) >> blockShift) << 42 | ((cell >> 21 & axisMask) >> blockShift) << 21 |
           (cell & axisMask) >> blockShift;
}

[[gnu::always_inline]] inline void grow(glm::vec3& min, glm::vec3& max, const glm::vec3& a, const glm::vec3& b) {
    min = glm::min(min, glm::min(a, b));
    max = glm::max(max, glm::max(a, b));
}

}  // namespace

VisibilitySystem::VisibilitySystem(float groupSize) : groupSize_(groupSize > 0.0f ? groupSize : 8.0f) {}

VisibilitySystem::~VisibilitySystem() {
    // Renderers that outlive the system forget it, so their transforms tell nobody, and the
    // bodies they ride with keep nothing of it.
    for (std::uint32_t slot = 0; slot < renderers_.size(); ++slot) {
        if (entryOf(slot).live && entryOf(slot).group == riding) stopRiding(slot);
        if (watched_[slot]) renderers_[slot]->transform().removeWatcher(*this, handles_[slot]);
        renderers_[slot]->visibility_ = nullptr;
    }
    for (PoseHome* home : homes_) home->riderGone(*this);
}

// --- registration

bool VisibilitySystem::registered(const MeshRenderer& renderer) const {
    const std::uint32_t h = renderer.visibilityHandle_;
    return h < entries_.size() && entries_[h].live && renderers_[entries_[h].slot] == &renderer;
}

// Everything it calls inlined, as for a collider switched on: a set built adds hundreds.
[[gnu::flatten]] void VisibilitySystem::add(MeshRenderer& renderer) {
    if (registered(renderer)) return;
    std::uint32_t h;
    if (freeHandles_.empty()) {
        h = static_cast<std::uint32_t>(entries_.size());
        entries_.emplace_back();
    } else {
        h = freeHandles_.back();
        freeHandles_.pop_back();
    }
    const auto slot = static_cast<std::uint32_t>(renderers_.size());
    renderers_.push_back(&renderer);
    transforms_.push_back(&renderer.transform());
    bounds_.push_back({});
    movedAt_.push_back(pass_ + 1);  // looked at in the next pass, where the transform then stands
    readAt_.push_back(0);
    watched_.push_back(false);  // read by every pass until it rests
    handles_.push_back(h);
    Entry& e = entries_[h];
    e.slot = slot;
    e.group = loose;
    e.place = static_cast<std::uint32_t>(loose_.size());
    e.tellAt = 0;
    e.live = true;
    loose_.push_back(slot);
    renderer.visibilityHandle_ = h;
}

void VisibilitySystem::remove(MeshRenderer& renderer) {
    // Renderers come and go by the thousand in the end-of-level blast: no search.
    if (!registered(renderer)) return;
    const std::uint32_t h = renderer.visibilityHandle_;
    Entry& e = entries_[h];
    if (watched_[e.slot]) renderer.transform().removeWatcher(*this, h);
    // Leaving during the telling pass: blank it rather than shift the ones still to be told.
    if (e.tellAt) leaving_[e.tellAt - 1] = nullptr;
    e.tellAt = 0;
    const std::uint32_t slot = e.slot;
    if (e.group == riding)
        stopRiding(slot);
    else if (e.group == loose)
        leaveLoose(slot);
    else
        leaveGroup(slot);
    e.live = false;
    freeHandles_.push_back(h);

    // Swap-remove: the last renderer takes the slot.
    const auto last = static_cast<std::uint32_t>(renderers_.size() - 1);
    if (slot != last) {
        moveSlot(last, slot);
        Entry& m = entryOf(slot);
        m.slot = slot;
        if (m.group != riding) (m.group == loose ? loose_[m.place] : groups_[m.group].members[m.place]) = slot;
    }
    popSlot();
}

// Inline: a renderer leaving moves the last one into its place, hundreds a frame as a set is
// swept.
[[gnu::always_inline]] inline void VisibilitySystem::moveSlot(std::uint32_t from, std::uint32_t to) {
    renderers_[to] = renderers_[from];
    transforms_[to] = transforms_[from];
    bounds_[to] = bounds_[from];
    movedAt_[to] = movedAt_[from];
    readAt_[to] = readAt_[from];
    watched_[to] = watched_[from];
    handles_[to] = handles_[from];
}

void VisibilitySystem::popSlot() {
    // One at a time, as the blast's renderers go by the thousand: no resize's general path.
    renderers_.pop_back();
    transforms_.pop_back();
    bounds_.pop_back();
    movedAt_.pop_back();
    readAt_.pop_back();
    watched_.pop_back();
    handles_.pop_back();
}

void VisibilitySystem::resizeSlots(std::size_t count) {
    renderers_.resize(count);
    transforms_.resize(count);
    bounds_.resize(count);
    movedAt_.resize(count);
    readAt_.resize(count);
    watched_.resize(count);
    handles_.resize(count);
}

void VisibilitySystem::removeInTeardown(MeshRenderer& renderer, World& world) {
    if (!registered(renderer)) return;
    const std::uint32_t h = renderer.visibilityHandle_;
    Entry& e = entries_[h];
    // Its watch stays until the sweep: most transforms go with their renderers.
    if (e.tellAt) leaving_[e.tellAt - 1] = nullptr;
    if (e.group == riding) stopRiding(e.slot);  // in no list: the sweep finds it in none
    e.tellAt = 0;
    e.live = false;
    if (gone_++ == 0) world.sweepAfterTeardown(*this);
}

void VisibilitySystem::stopWatchingIfItStays(std::uint32_t slot) {
    if (!watched_[slot]) return;
    MeshRenderer& r = *renderers_[slot];
    if (!r.sceneObject().destroyed()) r.transform().removeWatcher(*this, handles_[slot]);
}

void VisibilitySystem::sweepAfterTeardown() {
    if (gone_ == 0) return;
    if (gone_ == renderers_.size()) {
        // All of them: the names start again from the first, as in a system just made.
        gone_ = 0;
        for (std::uint32_t slot = 0; slot < renderers_.size(); ++slot) stopWatchingIfItStays(slot);
        resizeSlots(0);
        entries_.clear();
        freeHandles_.clear();
        moved_.clear();
        loose_.clear();
        for (Group& g : groups_) {
            if (g.members.empty()) continue;
            --blocks_[g.block].count[static_cast<int>(g.seen)];
            g.seen = Seen::none;
            g.members.clear();
        }
        return;
    }
    gone_ = 0;
    // The renderers still registered close up in their order; the groups and the loose list
    // keep theirs, under the new slots.
    const auto count = static_cast<std::uint32_t>(renderers_.size());
    sweptTo_.resize(count);
    std::uint32_t kept = 0;
    for (std::uint32_t slot = 0; slot < count; ++slot) {
        const std::uint32_t h = handles_[slot];
        Entry& e = entries_[h];
        if (!e.live) {
            stopWatchingIfItStays(slot);
            sweptTo_[slot] = loose;
            freeHandles_.push_back(h);
            continue;
        }
        sweptTo_[slot] = kept;
        if (kept != slot) {
            moveSlot(slot, kept);
            e.slot = kept;
        }
        ++kept;
    }
    resizeSlots(kept);
    auto keepSwept = [&](std::vector<std::uint32_t>& slots) {
        std::size_t n = 0;
        for (const std::uint32_t slot : slots) {
            const std::uint32_t to = sweptTo_[slot];
            if (to == loose) continue;
            entryOf(to).place = static_cast<std::uint32_t>(n);
            slots[n++] = to;
        }
        slots.resize(n);
    };
    keepSwept(loose_);
    for (Group& g : groups_) {
        if (g.members.empty()) continue;
        keepSwept(g.members);
        // What the group knew of its members stays true of the ones left, as when one leaves.
        if (g.members.empty()) {
            --blocks_[g.block].count[static_cast<int>(g.seen)];
            g.seen = Seen::none;
        }
    }
}

void VisibilitySystem::boundsChanged(MeshRenderer& renderer) {
    if (registered(renderer)) transformMoved(renderer.visibilityHandle_);
}

void VisibilitySystem::transformMoved(std::uint32_t handle) {
    Entry& e = entries_[handle];
    if (e.queued) return;
    e.queued = true;
    moved_.push_back(handle);
}

void VisibilitySystem::add(Camera& camera) { cameras_.push_back(&camera); }
void VisibilitySystem::remove(Camera& camera) { std::erase(cameras_, &camera); }

void VisibilitySystem::add(ParticleSystem& particles) {
    particles.registryIndex_ = particleSystems_.size();
    particleSystems_.push_back(&particles);
}

void VisibilitySystem::remove(ParticleSystem& particles) {
    const std::size_t i = particles.registryIndex_;
    if (i >= particleSystems_.size() || particleSystems_[i] != &particles) return;
    particleSystems_[i] = particleSystems_.back();
    particleSystems_[i]->registryIndex_ = i;
    particleSystems_.pop_back();
}

// --- groups

void VisibilitySystem::leaveLoose(std::uint32_t slot) {
    const std::uint32_t place = entryOf(slot).place;
    const std::uint32_t moving = loose_.back();
    loose_[place] = moving;
    entryOf(moving).place = place;
    loose_.pop_back();
}

void VisibilitySystem::leaveGroup(std::uint32_t slot) {
    // What the group knew of its members stays true of the ones left, and its bounds still
    // hold them all.
    Entry& e = entryOf(slot);
    Group& g = groups_[e.group];
    Block& block = blocks_[g.block];
    --block.count[static_cast<int>(g.seen)];
    const std::uint32_t moving = g.members.back();
    g.members[e.place] = moving;
    entryOf(moving).place = e.place;
    g.members.pop_back();
    if (g.members.empty())
        g.seen = Seen::none;
    else
        ++block.count[static_cast<int>(g.seen)];
    e.group = loose;
}

VisibilitySystem::Seen VisibilitySystem::Block::seen() const {
    if (count[static_cast<int>(Seen::some)] > 0 ||
        (count[static_cast<int>(Seen::all)] > 0 && count[static_cast<int>(Seen::none)] > 0))
        return Seen::some;
    return count[static_cast<int>(Seen::all)] > 0 ? Seen::all : Seen::none;
}

void VisibilitySystem::setSeen(Group& g, Seen seen) {
    Block& block = blocks_[g.block];
    --block.count[static_cast<int>(g.seen)];
    g.seen = seen;
    ++block.count[static_cast<int>(seen)];
}

std::uint32_t VisibilitySystem::groupAt(std::uint64_t cell) {
    auto [at, freshGroup] = groupAt_.try_emplace(cell, static_cast<std::uint32_t>(groups_.size()));
    if (freshGroup) {
        auto [blockAt, freshBlock] = blockAt_.try_emplace(blockKey(cell), static_cast<std::uint32_t>(blocks_.size()));
        if (freshBlock) blocks_.emplace_back();
        groups_.emplace_back().block = blockAt->second;
        blocks_[blockAt->second].groups.push_back(at->second);
    }
    return at->second;
}

void VisibilitySystem::settle(std::uint32_t slot) {
    const Bounds& b = bounds_[slot];
    settle(slot, groupAt(cellKey(b.min, b.max, groupSize_)));
}

// Everything it calls inlined: a fresh scene brings thousands to rest in a pass.
[[gnu::flatten]] void VisibilitySystem::settleAll(const std::vector<std::uint32_t>& slots) {
    // A fresh scene brings thousands to rest in one pass: each one's group is found first, so
    // that every group's list grows once, not by doubling from nothing. Neighbours in the list
    // mostly share a cell.
    restGroups_.resize(slots.size());
    std::uint64_t lastCell = 0;
    std::uint32_t lastGroup = loose;
    for (std::size_t n = 0; n < slots.size(); ++n) {
        const Bounds& b = bounds_[slots[n]];
        const std::uint64_t cell = cellKey(b.min, b.max, groupSize_);
        if (lastGroup == loose || cell != lastCell) lastGroup = groupAt(cell), lastCell = cell;
        restGroups_[n] = lastGroup;
    }
    if (slots.size() > 1) {
        // The counts are kept at zero between passes; only the groups joined are visited.
        restCounts_.resize(groups_.size(), 0);
        joined_.clear();
        for (const std::uint32_t gi : restGroups_)
            if (restCounts_[gi]++ == 0) joined_.push_back(gi);
        for (const std::uint32_t gi : joined_) {
            std::vector<std::uint32_t>& members = groups_[gi].members;
            const std::size_t needed = members.size() + restCounts_[gi];
            if (needed > members.capacity()) members.reserve(std::max(needed, 2 * members.capacity()));
            restCounts_[gi] = 0;
        }
    }
    for (std::size_t n = 0; n < slots.size(); ++n) settle(slots[n], restGroups_[n]);
}

void VisibilitySystem::settle(std::uint32_t slot, std::uint32_t gi) {
    leaveLoose(slot);
    const Bounds& b = bounds_[slot];
    Group& g = groups_[gi];
    Block& block = blocks_[g.block];
    const Seen s = renderers_[slot]->visible_ ? Seen::all : Seen::none;
    if (block.empty()) block.bounds = {glm::min(b.min, b.max), glm::max(b.min, b.max)};
    grow(block.bounds.min, block.bounds.max, b.min, b.max);
    if (g.members.empty()) {
        g.bounds = {glm::min(b.min, b.max), glm::max(b.min, b.max)};
        g.seen = s;
        ++block.count[static_cast<int>(s)];
    } else {
        grow(g.bounds.min, g.bounds.max, b.min, b.max);
        if (g.seen != s) setSeen(g, Seen::some);
    }
    Entry& e = entryOf(slot);
    e.group = gi;
    e.place = static_cast<std::uint32_t>(g.members.size());
    g.members.push_back(slot);
}

void VisibilitySystem::refreshMoved() {
    for (std::uint32_t h : moved_) {
        Entry& e = entries_[h];
        e.queued = false;
        if (!e.live) continue;
        movedAt_[e.slot] = pass_ + 1;
        if (e.group == riding) {
            // A shrinking piece: its box in the lanes it rides in, looked at in the pass.
            const Transform& t = *transforms_[e.slot];
            unsigned k;
            RiderLanes& lanes = t.home()->riderLanes(t.homeId(), k);
            const Mesh& mesh = renderers_[e.slot]->mesh();
            const glm::vec3 half = mesh.size * 0.5f;
            lanes.cx[k] = mesh.center.x, lanes.cy[k] = mesh.center.y, lanes.cz[k] = mesh.center.z;
            lanes.hx[k] = half.x, lanes.hy[k] = half.y, lanes.hz[k] = half.z;
            lanes.forced |= 1u << k;
            continue;
        }
        // Moving: the pass reads its bounds anyway.
        if (e.group == loose && !watched_[e.slot]) continue;
        Bounds& b = bounds_[e.slot];
        renderers_[e.slot]->worldBounds(b.min, b.max);  // the read arms the watch again
        if (e.group != loose) {
            leaveGroup(e.slot);
            e.place = static_cast<std::uint32_t>(loose_.size());
            loose_.push_back(e.slot);
        }
    }
    moved_.clear();
}

// --- the pass

void VisibilitySystem::setSeen(std::uint32_t slot, bool seen) {
    MeshRenderer* r = renderers_[slot];
    if (r->visible_ && !seen) leavingSlots_.push_back(slot);
    r->visible_ = seen;
}

// Per view, the planes that cut a box, of those that cut the box around it (`outer`): a plane
// that holds all of the outer box holds all of every box within it.
VisibilitySystem::Verdict VisibilitySystem::judge(const Bounds& b, const Cuts& outer, Cuts& cuts) const {
    if (!groupsDecide_) {
        cuts = outer;
        return Verdict::crossing;
    }
    Verdict v = Verdict::outside;
    for (std::size_t k = 0; k < frusta_.size(); ++k) {
        cuts[k] = static_cast<std::uint8_t>(outer[k] & Camera::behindOne ? Camera::behindOne
                                                                         : views_[k].cut(b.min, b.max, outer[k]));
        if (cuts[k] == 0) return Verdict::inside;  // wholly inside one view: every box within is seen
        if (!(cuts[k] & Camera::behindOne)) v = Verdict::crossing;
    }
    return v;  // outside every view: no box within is seen
}

bool VisibilitySystem::seenThrough(const Bounds& b, const Cuts& cuts) const {
    for (std::size_t k = 0; k < frusta_.size(); ++k)
        if (!(cuts[k] & Camera::behindOne) && Camera::inside(frusta_[k], b.min, b.max, cuts[k])) return true;
    return false;
}

unsigned VisibilitySystem::seenThroughFour(const std::uint32_t* slots, const Cuts& cuts, Float4 low[3],
                                           Float4 high[3]) const {
    // seenThrough of four boxes, a lane each: each plane's sum at the same far corner, in the
    // same order, as Camera::inside.
    // As the bounds lie in memory: min x, y, z and max x, then max y, z; turned into lanes.
    const float* at[4] = {&bounds_[slots[0]].min.x, &bounds_[slots[1]].min.x, &bounds_[slots[2]].min.x,
                          &bounds_[slots[3]].min.x};
    Float4 r0 = Float4::loadUnaligned(at[0]), r1 = Float4::loadUnaligned(at[1]);
    Float4 r2 = Float4::loadUnaligned(at[2]), r3 = Float4::loadUnaligned(at[3]);
    transpose(r0, r1, r2, r3);
    Float4 t0 = Float4::load2(at[0] + 4), t1 = Float4::load2(at[1] + 4);
    Float4 t2 = Float4::load2(at[2] + 4), t3 = Float4::load2(at[3] + 4);
    transpose(t0, t1, t2, t3);
    low[0] = r0, low[1] = r1, low[2] = r2;
    high[0] = r3, high[1] = t0, high[2] = t1;
    unsigned seen = 0;
    for (std::size_t k = 0; k < frusta_.size() && seen != 0xfu; ++k) {
        unsigned left = cuts[k];
        if (left & Camera::behindOne) continue;
        unsigned in = 0xfu;
        for (left &= Camera::allPlanes; left; left &= left - 1) {
            const glm::vec4& p = frusta_[k][static_cast<std::size_t>(std::countr_zero(left))];
            const Float4 sum = ((Float4::splat(p.x) * (p.x >= 0 ? high[0] : low[0]) +
                                 Float4::splat(p.y) * (p.y >= 0 ? high[1] : low[1])) +
                                Float4::splat(p.z) * (p.z >= 0 ? high[2] : low[2])) +
                               Float4::splat(p.w);
            in &= ~signs(sum < Float4::zero());
        }
        seen |= in;
    }
    return seen & 0xfu;
}

void VisibilitySystem::walk(Group& g, Verdict verdict, const Cuts& cuts) {
    // Each member's verdict and the bounds around them in one sweep: the groups a view's edge
    // crosses are walked every frame the view moves.
    Bounds tight{glm::vec3(INFINITY), glm::vec3(-INFINITY)};
    bool anySeen = false, anyUnseen = false;
    const bool crossing = verdict == Verdict::crossing, inside = verdict == Verdict::inside;
    const std::vector<std::uint32_t>& members = g.members;
    const std::size_t count = members.size();
    std::size_t i = 0;
    // Crossed: four members at a time against the planes that cut the group.
    // Their bounds gathered lane by lane; the order of the mins changes no verdict, only maybe
    // the sign of a zero.
    Float4 lowest[3], highest[3];
    for (int a = 0; a < 3; ++a) lowest[a] = Float4::splat(INFINITY), highest[a] = Float4::splat(-INFINITY);
    for (; crossing && i + 4 <= count; i += 4) {
        Float4 low[3], high[3];
        const unsigned seenFour = seenThroughFour(&members[i], cuts, low, high);
        for (int a = 0; a < 3; ++a) {
            lowest[a] = min(lowest[a], min(low[a], high[a]));
            highest[a] = max(highest[a], max(low[a], high[a]));
        }
        for (unsigned k = 0; k < 4; ++k) {
            const std::uint32_t slot = members[i + k];
            MeshRenderer* r = renderers_[slot];
            const bool seen = r->enabled() && (seenFour >> k & 1u);
            if (r->visible_ && !seen) leavingSlots_.push_back(slot);
            r->visible_ = seen;
            anySeen |= seen;
            anyUnseen |= !seen;
        }
    }
    if (i > 0) {
        alignas(16) float lo[3][4], hi[3][4];
        for (int a = 0; a < 3; ++a) lowest[a].store(lo[a]), highest[a].store(hi[a]);
        for (int k = 0; k < 4; ++k)
            grow(tight.min, tight.max, {lo[0][k], lo[1][k], lo[2][k]}, {hi[0][k], hi[1][k], hi[2][k]});
    }
    for (; i < count; ++i) {
        const std::uint32_t slot = members[i];
        MeshRenderer* r = renderers_[slot];
        const Bounds& b = bounds_[slot];
        const bool seen = r->enabled() && (crossing ? seenThrough(b, cuts) : inside);
        if (r->visible_ && !seen) leavingSlots_.push_back(slot);
        r->visible_ = seen;
        anySeen |= seen;
        anyUnseen |= !seen;
        grow(tight.min, tight.max, b.min, b.max);
    }
    g.bounds = tight;
    setSeen(g, anySeen && anyUnseen ? Seen::some : anySeen ? Seen::all : Seen::none);
}

void VisibilitySystem::decide(Group& g) {
    if (g.members.empty()) return;
    const Verdict v = judge(g.bounds, blockCuts_, groupCuts_);
    if ((v == Verdict::inside && g.seen == Seen::all) || (v == Verdict::outside && g.seen == Seen::none)) return;
    walk(g, v, groupCuts_);
}

void VisibilitySystem::decide(Block& block) {
    if (block.empty()) return;
    const Verdict v = judge(block.bounds, allCuts_, blockCuts_);
    if (v != Verdict::crossing) {
        const Seen wanted = v == Verdict::inside ? Seen::all : Seen::none;
        if (block.seen() == wanted) return;
        for (std::uint32_t gi : block.groups) {
            Group& g = groups_[gi];
            if (!g.members.empty() && g.seen != wanted) walk(g, v, allCuts_);
        }
        return;
    }
    Bounds tight{glm::vec3(INFINITY), glm::vec3(-INFINITY)};
    for (std::uint32_t gi : block.groups) {
        Group& g = groups_[gi];
        if (g.members.empty()) continue;
        decide(g);
        grow(tight.min, tight.max, g.bounds.min, g.bounds.max);
    }
    block.bounds = tight;
}

void VisibilitySystem::update() {
    refreshMoved();
    ++pass_;
    // Each camera's view once per pass, not once per renderer.
    frusta_.clear();
    for (const Camera* c : cameras_)
        if (c->enabled()) frusta_.push_back(c->frustum());
    views_.clear();
    for (const Camera::Frustum& f : frusta_) views_.emplace_back(f);
    const bool viewsMoved = !sameViews(frusta_, lastFrusta_);
    leavingSlots_.clear();

    // The resting ones need a look only when a view changed: they did not move.
    groupsDecide_ = std::all_of(frusta_.begin(), frusta_.end(), [](const auto& f) { return finite(f); });
    allCuts_.assign(frusta_.size(), Camera::allPlanes);
    blockCuts_.resize(frusta_.size());
    groupCuts_.resize(frusta_.size());
    if (viewsMoved)
        for (Block& b : blocks_) decide(b);
    viewsMoved_ = viewsMoved;
    for (std::size_t i = 0; i < loose_.size();) {
        const std::uint32_t slot = loose_[i];
        // Its pose kept by a body in flight: it rides with it from now on (the last loose one
        // takes its place).
        const bool homed = !watched_[slot] && transforms_[slot]->homed();
        if (homed && startRide(slot)) continue;
        if (!homed && i + 4 <= loose_.size() &&
            !(watched_[loose_[i]] | watched_[loose_[i + 1]] | watched_[loose_[i + 2]] | watched_[loose_[i + 3]]) &&
            !(transforms_[loose_[i + 1]]->homed() | transforms_[loose_[i + 2]]->homed() |
              transforms_[loose_[i + 3]]->homed())) {
            i = passFour(i, viewsMoved);
            continue;
        }
        MeshRenderer* r = renderers_[slot];
        Bounds& b = bounds_[slot];
        bool moved = movedAt_[slot] == pass_;
        const bool watched = watched_[slot];
        if (!watched && !unchanged(slot)) {
            // Moving: its bounds read every pass cost less than the news of every move.
            Bounds now;
            placedBounds(transforms_[slot]->localToWorld(), r->mesh(), now.min, now.max);
            readAt_[slot] = transforms_[slot]->changes();
            moved = moved || std::memcmp(&now, &b, sizeof now) != 0;
            b = now;
        }
        if (moved || viewsMoved) {
            // Every plane of every view, as it always was.
            bool seen = false;
            if (r->enabled())
                for (const ViewPlanes& view : views_)
                    if (view.holds(b.min, b.max)) {
                        seen = true;
                        break;
                    }
            setSeen(slot, seen);
        }
        if (moved) {
            if (watched) {
                r->transform().removeWatcher(*this, handles_[slot]);
                watched_[slot] = false;
            }
            ++i;
            continue;
        }
        if (!finite(b.min) || !finite(b.max)) {
            ++i;
            continue;
        }
        // Still for a frame: it rests in its group from now on, told when it moves. It leaves
        // the loose list after the walk, which so meets each one once.
        if (toRest_.size() < restPerPass) {
            if (!watched) {
                r->transform().addWatcher(*this, handles_[slot]);
                watched_[slot] = true;
            }
            toRest_.push_back(slot);
        }
        ++i;
    }
    settleAll(toRest_);
    toRest_.clear();
    // The riders, four at a time in the lanes of the bodies they ride with; the ones still for a
    // frame rest after the walk, as the loose ones do.
    toSettle_.clear();
    for (PoseHome* home : homes_) home->visitRiders(*this);
    for (const std::uint32_t h : toSettle_) {
        const std::uint32_t slot = entries_[h].slot;
        const Transform& t = *transforms_[slot];
        if (entries_[h].group != riding || !t.homed()) continue;
        unsigned k;
        const RiderLanes& lanes = t.home()->riderLanes(t.homeId(), k);
        const RiderLanes kept = lanes;
        t.home()->unride(t.homeId());
        endRide(slot, kept, k);
        renderers_[slot]->transform().addWatcher(*this, h);
        watched_[slot] = true;
        settle(slot);
    }
    lastFrusta_ = frusta_;
    tell();
}

// --- riders

bool VisibilitySystem::startRide(std::uint32_t slot) {
    const Transform& t = *transforms_[slot];
    PoseHome& home = *t.home();
    unsigned k;
    RiderLanes* ridden = home.ride(t.homeId(), *this, k);
    if (!ridden) return false;
    RiderLanes& lanes = *ridden;
    const Mesh& mesh = renderers_[slot]->mesh();
    const glm::vec3 half = mesh.size * 0.5f;
    const glm::vec3 scale = t.lossyScale();  // as its matrix is built while the pose is kept there
    const Bounds& b = bounds_[slot];
    lanes.cx[k] = mesh.center.x, lanes.cy[k] = mesh.center.y, lanes.cz[k] = mesh.center.z;
    lanes.hx[k] = half.x, lanes.hy[k] = half.y, lanes.hz[k] = half.z;
    lanes.sx[k] = scale.x, lanes.sy[k] = scale.y, lanes.sz[k] = scale.z;
    lanes.lowX[k] = b.min.x, lanes.lowY[k] = b.min.y, lanes.lowZ[k] = b.min.z;
    lanes.highX[k] = b.max.x, lanes.highY[k] = b.max.y, lanes.highZ[k] = b.max.z;
    lanes.tags[k] = handles_[slot];
    if (renderers_[slot]->visible_) lanes.seen |= 1u << k;
    if (movedAt_[slot] == pass_) lanes.forced |= 1u << k;
    leaveLoose(slot);
    entryOf(slot).group = riding;
    if (std::find(homes_.begin(), homes_.end(), &home) == homes_.end()) homes_.push_back(&home);
    return true;
}

void VisibilitySystem::endRide(std::uint32_t slot, const RiderLanes& lanes, unsigned k) {
    bounds_[slot] = {{lanes.lowX[k], lanes.lowY[k], lanes.lowZ[k]}, {lanes.highX[k], lanes.highY[k], lanes.highZ[k]}};
    // A box changed and not yet looked at is looked at in the next pass.
    if (lanes.forced >> k & 1u) movedAt_[slot] = pass_ + 1;
    Entry& e = entryOf(slot);
    e.group = loose;
    e.place = static_cast<std::uint32_t>(loose_.size());
    loose_.push_back(slot);
}

void VisibilitySystem::stopRiding(std::uint32_t slot) {
    const Transform& t = *transforms_[slot];
    t.home()->unride(t.homeId());
}

void VisibilitySystem::homeGone(PoseHome& home) { std::erase(homes_, &home); }

void VisibilitySystem::rideEnded(std::uint32_t handle, const RiderLanes& lanes, unsigned lane) {
    endRide(entries_[handle].slot, lanes, lane);
}

void VisibilitySystem::rideBlocks(const PoseBlocks& poses, RiderLanes* lanes, std::size_t count) {
    for (std::size_t n = 0; n < count; ++n)
        if (lanes[n].riding) rideBlock(poses, n, lanes[n]);
}

[[gnu::always_inline]] inline void VisibilitySystem::rideBlock(const PoseBlocks& p, std::size_t block, RiderLanes& r) {
    // The pose's turn scaled by the world scale, as the transform builds its matrix, then the
    // mesh's box through it: the bits the matrix would give.
    auto row = [&](int quantity) { return Float4::load(p.row(block, quantity)); };
    const QuatLanes turn{row(3), row(4), row(5), row(6)};
    const TurnLanes m = turnScaled(turn, Float4::load(r.sx), Float4::load(r.sy), Float4::load(r.sz));
    const Float4 at[3] = {row(0), row(1), row(2)};
    const Float4 centre[3] = {Float4::load(r.cx), Float4::load(r.cy), Float4::load(r.cz)};
    const Float4 half[3] = {Float4::load(r.hx), Float4::load(r.hy), Float4::load(r.hz)};
    Float4 low[3], high[3];
    placedBoundsFour(m, at, centre, half, low, high);
    if (collecting_) {
        const unsigned held = collecting_->holdsFour(low, high) & r.riding;
        for (unsigned k = 0; k < 4; ++k)
            if (held >> k & 1u) found_.push_back(entries_[r.tags[k]].slot);
        return;
    }
    const Float4 same = sameBits(low[0], Float4::load(r.lowX)) & sameBits(low[1], Float4::load(r.lowY)) &
                        sameBits(low[2], Float4::load(r.lowZ)) & sameBits(high[0], Float4::load(r.highX)) &
                        sameBits(high[1], Float4::load(r.highY)) & sameBits(high[2], Float4::load(r.highZ));
    low[0].store(r.lowX), low[1].store(r.lowY), low[2].store(r.lowZ);
    high[0].store(r.highX), high[1].store(r.highY), high[2].store(r.highZ);
    unsigned held = 0;
    for (const ViewPlanes& view : views_)
        if ((held |= view.holdsFour(low, high)) == 0xfu) break;
    const unsigned moved = (~signs(same) | r.forced) & r.riding;
    r.forced = 0;
    // The verdict of every plane of every view where it moved or a view did; a change of it
    // goes to the renderer. A registered renderer is switched on (switched off, it leaves).
    const unsigned changed = (viewsMoved_ ? r.riding : moved) & (held ^ r.seen);
    if (changed != 0) {
        for (unsigned k = 0; k < 4; ++k)
            if (changed >> k & 1u) setSeen(entries_[r.tags[k]].slot, (held >> k & 1u) != 0);
        r.seen ^= changed;
    }
    unsigned still = r.riding & ~moved;
    if (still == 0) return;
    const Float4 zero = Float4::zero();
    Float4 finite = Float4::splatBits(0xffffffffu);
    for (int a = 0; a < 3; ++a) finite = finite & ((low[a] - low[a]) == zero) & ((high[a] - high[a]) == zero);
    still &= signs(finite);
    for (unsigned k = 0; k < 4; ++k)
        if (still >> k & 1u) toSettle_.push_back(r.tags[k]);
}

bool VisibilitySystem::unchanged(std::uint32_t slot) const {
    return movedAt_[slot] != pass_ && transforms_[slot]->changes() == readAt_[slot];
}

void VisibilitySystem::rest(std::uint32_t slot) {
    const Bounds& b = bounds_[slot];
    if (toRest_.size() >= restPerPass || !finite(b.min) || !finite(b.max)) return;
    // Still for a frame: it rests from now on, once the walk is over.
    renderers_[slot]->transform().addWatcher(*this, handles_[slot]);
    watched_[slot] = true;
    toRest_.push_back(slot);
}

// The loop of update for four moving renderers, with the same outcome: each one's bounds,
// compared with the last and kept, and its verdict from every view.
std::size_t VisibilitySystem::passFour(std::size_t i, bool viewsMoved) {
    std::uint32_t slots[4];
    Float4 low[4], high[4];
    unsigned read = 0;  // lanes whose bounds are worked out afresh
    for (int k = 0; k < 4; ++k) {
        const std::uint32_t slot = slots[k] = loose_[i + k];
        if (unchanged(slot)) {
            const Bounds& b = bounds_[slot];
            low[k] = Float4::set(b.min.x, b.min.y, b.min.z, 0.0f);
            high[k] = Float4::set(b.max.x, b.max.y, b.max.z, 0.0f);
            continue;
        }
        const Transform& t = *transforms_[slot];
        placedBoundsLanes(t.localToWorld(), renderers_[slot]->mesh(), low[k], high[k]);
        readAt_[slot] = t.changes();
        read |= 1u << k;
    }
    // Nothing moved and the views stayed: no verdict changes.
    if (read == 0 && !viewsMoved) {
        for (int k = 0; k < 4; ++k) rest(slots[k]);
        return i + 4;
    }
    Float4 lx = low[0], ly = low[1], lz = low[2], lw = low[3];
    Float4 hx = high[0], hy = high[1], hz = high[2], hw = high[3];
    transpose(lx, ly, lz, lw);
    transpose(hx, hy, hz, hw);
    const Float4 lows[3] = {lx, ly, lz}, highs[3] = {hx, hy, hz};
    unsigned held = 0;
    for (const ViewPlanes& view : views_)
        if ((held |= view.holdsFour(lows, highs)) == 0xfu) break;

    static_assert(sizeof(Bounds) == 6 * sizeof(float));
    for (int k = 0; k < 4; ++k) {
        const std::uint32_t slot = slots[k];
        Bounds& b = bounds_[slot];
        // As the bounds lie in memory: min x, y, z and max x, then max y, z.
        const Float4 head = Float4::shuffle<0, 1, 0, 2>(low[k], Float4::shuffle<2, 2, 0, 0>(low[k], high[k]));
        const Float4 tail = Float4::shuffle<1, 2, 3, 3>(high[k], high[k]);
        float* at = &b.min.x;
        bool same = true;
        if (read >> k & 1u) {
            same = signs(sameBits(Float4::loadUnaligned(at), head)) == 0xfu &&
                   (signs(sameBits(Float4::load2(at + 4), tail)) & 0x3u) == 0x3u;
            head.storeUnaligned(at);
            tail.store2(at + 4);
        }
        const bool moved = movedAt_[slot] == pass_ || !same;
        MeshRenderer* r = renderers_[slot];
        if (moved || viewsMoved) setSeen(slot, r->enabled() && (held >> k & 1u));
        if (moved) continue;
        rest(slot);
    }
    return i + 4;
}

void VisibilitySystem::tell() {
    // In registration order, after the pass: a handler may switch its renderer off, which
    // changes the list.
    std::sort(leavingSlots_.begin(), leavingSlots_.end());
    leaving_.clear();
    for (std::uint32_t slot : leavingSlots_) {
        leaving_.push_back(renderers_[slot]);
        entryOf(slot).tellAt = static_cast<std::uint32_t>(leaving_.size());
    }
    for (std::size_t i = 0; i < leaving_.size(); ++i) {
        MeshRenderer* r = leaving_[i];
        if (!r) continue;
        entries_[r->visibilityHandle_].tellAt = 0;
        SceneObject& object = r->sceneObject();
        for (std::size_t k = 0; k < object.components().size() && object.activeInHierarchy(); ++k)
            object.components()[k]->onBecameInvisible();
    }
    leaving_.clear();
}

// --- the draw lists

void VisibilitySystem::collectInside(const Camera::Frustum& frustum, std::vector<MeshRenderer*>& out) {
    refreshMoved();
    found_.clear();
    // The same verdicts as the pass, for one view.
    const unsigned all = finite(frustum) ? Camera::allPlanes : 0;
    auto within = [&](const Bounds& b, unsigned planes) {
        return all ? Camera::planesCut(frustum, b.min, b.max, planes) : Camera::allPlanes;
    };
    auto testEach = [&](const std::vector<std::uint32_t>& slots, unsigned planes) {
        for (std::uint32_t slot : slots)
            if (Camera::inside(frustum, bounds_[slot].min, bounds_[slot].max, planes)) found_.push_back(slot);
    };
    for (const Block& block : blocks_) {
        if (block.empty()) continue;
        const unsigned blockCut = within(block.bounds, Camera::allPlanes);
        if (blockCut & Camera::behindOne) continue;
        for (std::uint32_t gi : block.groups) {
            const Group& g = groups_[gi];
            if (g.members.empty()) continue;
            const unsigned cut = blockCut ? within(g.bounds, blockCut) : 0;
            if (cut == 0)
                found_.insert(found_.end(), g.members.begin(), g.members.end());
            else if (!(cut & Camera::behindOne))
                testEach(g.members, cut);
        }
    }
    const ViewPlanes view(frustum);
    for (std::uint32_t slot : loose_) {
        Bounds b = bounds_[slot];
        // It may have moved since.
        if (!watched_[slot]) placedBounds(transforms_[slot]->localToWorld(), renderers_[slot]->mesh(), b.min, b.max);
        if (view.holds(b.min, b.max)) found_.push_back(slot);
    }
    collecting_ = &view;
    for (PoseHome* home : homes_) home->visitRiders(*this);
    collecting_ = nullptr;
    // Back in registration order: a sort for a few, a sweep of marks for many.
    out.clear();
    if (found_.size() * 16 < renderers_.size()) {
        std::sort(found_.begin(), found_.end());
        for (std::uint32_t slot : found_) out.push_back(renderers_[slot]);
        return;
    }
    marks_.assign(renderers_.size(), 0);
    for (std::uint32_t slot : found_) marks_[slot] = 1;
    for (std::uint32_t slot = 0; slot < marks_.size(); ++slot)
        if (marks_[slot]) out.push_back(renderers_[slot]);
}

}  // namespace bd
