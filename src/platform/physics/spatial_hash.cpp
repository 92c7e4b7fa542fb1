#include "platform/physics/spatial_hash.h"

#include <algorithm>
#include <cmath>

namespace bd {
namespace {
// An entry covering more cells than this is cheaper to test against every query.
constexpr std::int64_t maxCellsPerEntry = 64;
// Cell coordinates are packed into 21 bits each.
constexpr int cellBits = 21;
constexpr int cellLimit = (1 << (cellBits - 1)) - 1;
constexpr std::uint64_t cellMask = (std::uint64_t(1) << cellBits) - 1;

void eraseOne(std::vector<std::uint32_t>& list, std::uint32_t id) {
    auto it = std::find(list.begin(), list.end(), id);
    if (it != list.end()) {
        *it = list.back();
        list.pop_back();
    }
}
}  // namespace

SpatialHash::SpatialHash(float cellSize)
    : cellSize_(cellSize > 0.0f ? cellSize : 4.0f), inverseCellSize_(1.0f / cellSize_), slots_(64) {}

void SpatialHash::setCellSize(float size) {
    if (size > 0.0f && liveCells_ == 0 && oversized_.empty()) {
        cellSize_ = size;
        inverseCellSize_ = 1.0f / size;
    }
}

glm::ivec3 SpatialHash::cellOf(const glm::vec3& p) const {
    glm::ivec3 c;
    for (int i = 0; i < 3; ++i) {
        const float f = std::floor(p[i] * inverseCellSize_);
        // Far-off or broken coordinates land in the outermost cells rather than wrapping.
        c[i] = std::isnan(f) ? 0 : static_cast<int>(std::clamp(f, float(-cellLimit), float(cellLimit)));
    }
    return c;
}

std::uint64_t SpatialHash::keyOf(const glm::ivec3& cell) {
    auto part = [](int v) { return std::uint64_t(v + cellLimit) & cellMask; };
    return part(cell.x) | (part(cell.y) << cellBits) | (part(cell.z) << (2 * cellBits));
}

glm::ivec3 SpatialHash::cellFromKey(std::uint64_t key) {
    auto part = [&](int shift) { return int((key >> shift) & cellMask) - cellLimit; };
    return {part(0), part(cellBits), part(2 * cellBits)};
}

// --- the table

std::size_t SpatialHash::home(std::uint64_t key) const {
    key ^= key >> 31;
    key *= 0x9e3779b97f4a7c15ull;
    key ^= key >> 29;
    return static_cast<std::size_t>(key) & (slots_.size() - 1);
}

std::uint32_t SpatialHash::cellIndex(std::uint64_t key) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = home(key);; i = (i + 1) & mask) {
        const Slot& s = slots_[i];
        if (s.cell == noCell || s.key == key) return s.cell;
    }
}

SpatialHash::Cell& SpatialHash::findOrAdd(std::uint64_t key) {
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
    cells_[index].key = key;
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
    entries_[id] = {bounds, placement.min};
    const glm::ivec3 d = placement.max - placement.min + 1;
    placement.oversized = std::int64_t(d.x) * d.y * d.z > maxCellsPerEntry;
    placement.placed = true;
    if (placement.oversized) {
        oversized_.push_back(id);
        return;
    }
    for (int x = placement.min.x; x <= placement.max.x; ++x)
        for (int y = placement.min.y; y <= placement.max.y; ++y)
            for (int z = placement.min.z; z <= placement.max.z; ++z) findOrAdd(keyOf({x, y, z})).ids.push_back(id);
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
            entries_[id] = {bounds, lo};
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
                    eraseOne(cells_[cell].ids, id);
                    if (cells_[cell].ids.empty()) drop(key);
                }
    }
    placement = {};
}

}  // namespace bd
