#pragma once
// The broad phase: a uniform grid of cubic cells, hashed, so that only entries sharing a cell
// are ever compared. Entries far larger than a cell go to a short list checked by every query.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/physics/aabb.h"

namespace bd {

class SpatialHash {
public:
    // Where an entry sits; the owner keeps it and hands it back on update and remove.
    struct Placement {
        glm::ivec3 min{0};
        glm::ivec3 max{-1};
        bool oversized = false;
        bool placed = false;
    };

    explicit SpatialHash(float cellSize = 4.0f);

    float cellSize() const { return cellSize_; }
    // Only while empty.
    void setCellSize(float size);

    void insert(std::uint32_t id, const Aabb& bounds, Placement& placement);
    // Cheap when the bounds still cover the same cells.
    void update(std::uint32_t id, const Aabb& bounds, Placement& placement);
    void remove(std::uint32_t id, Placement& placement);

    // Every entry whose cells meet the bounds; an entry spanning several cells may come twice.
    template <class F>
    void query(const Aabb& bounds, F&& visit) const {
        for (std::uint32_t id : oversized_) visit(id);
        const glm::ivec3 lo = cellOf(bounds.min), hi = cellOf(bounds.max);
        const std::int64_t span = std::int64_t(hi.x - lo.x + 1) * (hi.y - lo.y + 1) * (hi.z - lo.z + 1);
        if (span > std::int64_t(cells_.size())) {
            // A huge query: cheaper to walk the occupied cells than the empty ones.
            for (const auto& [key, cell] : cells_) {
                const glm::ivec3 c = cellFromKey(key);
                if (c.x < lo.x || c.x > hi.x || c.y < lo.y || c.y > hi.y || c.z < lo.z || c.z > hi.z) continue;
                for (std::uint32_t id : cell) visit(id);
            }
            return;
        }
        for (int x = lo.x; x <= hi.x; ++x)
            for (int y = lo.y; y <= hi.y; ++y)
                for (int z = lo.z; z <= hi.z; ++z) {
                    auto it = cells_.find(keyOf({x, y, z}));
                    if (it == cells_.end()) continue;
                    for (std::uint32_t id : it->second) visit(id);
                }
    }

private:
    glm::ivec3 cellOf(const glm::vec3& p) const;
    static std::uint64_t keyOf(const glm::ivec3& cell);
    static glm::ivec3 cellFromKey(std::uint64_t key);
    void place(std::uint32_t id, const Aabb& bounds, Placement& placement);

    float cellSize_;
    std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> cells_;
    std::vector<std::uint32_t> oversized_;
};

}  // namespace bd
