#include "platform/physics/spatial_hash.h"

#include <algorithm>
#include <cmath>

namespace bd {
namespace {
// An entry covering more cells than this is cheaper to test against every query.
constexpr std::int64_t maxCellsPerEntry = 64;

void eraseOne(std::vector<std::uint32_t>& list, std::uint32_t id) {
    auto it = std::find(list.begin(), list.end(), id);
    if (it != list.end()) {
        *it = list.back();
        list.pop_back();
    }
}
}  // namespace

SpatialHash::SpatialHash(float cellSize)
    : cellSize_(cellSize > 0.0f ? cellSize : defaultCellSize), inverseCellSize_(1.0f / cellSize_), slots_(64) {}

void SpatialHash::setCellSize(float size) {
    if (size > 0.0f && liveCells_ == 0 && oversized_.empty()) {
        cellSize_ = size;
        inverseCellSize_ = 1.0f / size;
    }
}

// --- the table

std::vector<std::uint32_t>& SpatialHash::findOrAdd(std::uint64_t key) {
    if ((liveCells_ + 1) * 2 > slots_.size()) grow();
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = home(key);
    for (; slots_[i].cell != noCell; i = (i + 1) & mask)
        if (slots_[i].key == key) return cells_[slots_[i].cell];
    std::uint32_t index;
    if (!spareCells_.empty()) {
        index = spareCells_.back();
        spareCells_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(cells_.size());
        cells_.emplace_back();
    }
    slots_[i] = {key, index};
    ++liveCells_;
    return cells_[index];
}

void SpatialHash::drop(std::uint64_t key) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = home(key);
    while (slots_[i].key != key || slots_[i].cell == noCell) {
        if (slots_[i].cell == noCell) return;
        i = (i + 1) & mask;
    }
    spareCells_.push_back(slots_[i].cell);
    --liveCells_;
    // Close the gap: pull back any later slot of the run that may not sit past it.
    for (std::size_t j = (i + 1) & mask; slots_[j].cell != noCell; j = (j + 1) & mask) {
        const std::size_t k = home(slots_[j].key);
        const bool staysPut = i <= j ? (i < k && k <= j) : (i < k || k <= j);
        if (staysPut) continue;
        slots_[i] = slots_[j];
        i = j;
    }
    slots_[i] = Slot{};
}

void SpatialHash::grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& s : old) {
        if (s.cell == noCell) continue;
        std::size_t i = home(s.key);
        while (slots_[i].cell != noCell) i = (i + 1) & mask;
        slots_[i] = s;
    }
}

// --- entries

void SpatialHash::place(std::uint32_t id, const Aabb& bounds, Placement& placement) {
    placement.min = cellOf(bounds.min);
    placement.max = cellOf(bounds.max);
    if (id >= entries_.size()) entries_.resize(std::size_t(id) + 1);
    entries_[id] = {bounds, placement.min, true};
    const glm::ivec3 d = placement.max - placement.min + 1;
    placement.oversized = std::int64_t(d.x) * d.y * d.z > maxCellsPerEntry;
    placement.placed = true;
    if (placement.oversized) {
        oversized_.push_back(id);
        return;
    }
    for (int x = placement.min.x; x <= placement.max.x; ++x)
        for (int y = placement.min.y; y <= placement.max.y; ++y)
            for (int z = placement.min.z; z <= placement.max.z; ++z) findOrAdd(keyOf({x, y, z})).push_back(id);
}

void SpatialHash::insert(std::uint32_t id, const Aabb& bounds, Placement& placement) {
    if (placement.placed) remove(id, placement);
    place(id, bounds, placement);
}

void SpatialHash::update(std::uint32_t id, const Aabb& bounds, Placement& placement) {
    if (placement.placed) {
        const glm::ivec3 lo = cellOf(bounds.min), hi = cellOf(bounds.max);
        if (!placement.oversized && lo == placement.min && hi == placement.max) {
            entries_[id].bounds = bounds;
            return;
        }
        const glm::ivec3 d = hi - lo + 1;
        if (placement.oversized && std::int64_t(d.x) * d.y * d.z > maxCellsPerEntry) {
            placement.min = lo;
            placement.max = hi;
            entries_[id] = {bounds, lo, true};
            return;
        }
    }
    insert(id, bounds, placement);
}

void SpatialHash::remove(std::uint32_t id, Placement& placement) {
    if (!placement.placed) return;
    if (placement.oversized) {
        eraseOne(oversized_, id);
    } else {
        for (int x = placement.min.x; x <= placement.max.x; ++x)
            for (int y = placement.min.y; y <= placement.max.y; ++y)
                for (int z = placement.min.z; z <= placement.max.z; ++z) {
                    const std::uint64_t key = keyOf({x, y, z});
                    const std::uint32_t cell = cellIndex(key);
                    if (cell == noCell) continue;
                    eraseOne(cells_[cell], id);
                    if (cells_[cell].empty()) drop(key);
                }
    }
    entries_[id].placed = false;
    placement = {};
}

}  // namespace bd
