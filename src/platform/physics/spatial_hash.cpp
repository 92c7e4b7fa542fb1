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

SpatialHash::SpatialHash(float cellSize) : cellSize_(cellSize > 0.0f ? cellSize : 4.0f) {}

void SpatialHash::setCellSize(float size) {
    if (size > 0.0f && cells_.empty() && oversized_.empty()) cellSize_ = size;
}

glm::ivec3 SpatialHash::cellOf(const glm::vec3& p) const {
    glm::ivec3 c;
    for (int i = 0; i < 3; ++i) {
        const float f = std::floor(p[i] / cellSize_);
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
            for (int z = placement.min.z; z <= placement.max.z; ++z) cells_[keyOf({x, y, z})].push_back(id);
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
                    auto it = cells_.find(keyOf({x, y, z}));
                    if (it == cells_.end()) continue;
                    eraseOne(it->second, id);
                    if (it->second.empty()) cells_.erase(it);
                }
    }
    placement = {};
}

}  // namespace bd
