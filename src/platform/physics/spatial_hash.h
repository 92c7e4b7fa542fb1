#pragma once
// The broad phase: a uniform grid of cubic cells, hashed, so that only entries sharing a cell
// are ever compared. Entries far larger than a cell go to a short list checked by every query.
#include <algorithm>
#include <cstdint>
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

    // Ids are small indices: the hash keeps a slot for every id up to the largest.
    void insert(std::uint32_t id, const Aabb& bounds, Placement& placement);
    // Cheap when the bounds still cover the same cells.
    void update(std::uint32_t id, const Aabb& bounds, Placement& placement);
    void remove(std::uint32_t id, Placement& placement);

    // Every entry whose bounds meet these, once each, in no particular order.
    template <class F>
    void query(const Aabb& bounds, F&& visit) const {
        for (std::uint32_t id : oversized_)
            if (entries_[id].bounds.overlaps(bounds)) visit(id);
        const glm::ivec3 lo = cellOf(bounds.min), hi = cellOf(bounds.max);
        // An entry in several cells answers only in the first cell it shares with the query.
        auto visitCell = [&](const glm::ivec3& cell, const std::vector<std::uint32_t>& ids) {
            for (std::uint32_t id : ids) {
                const Entry& e = entries_[id];
                if (!e.bounds.overlaps(bounds)) continue;
                if (cell.x != std::max(e.firstCell.x, lo.x) || cell.y != std::max(e.firstCell.y, lo.y) ||
                    cell.z != std::max(e.firstCell.z, lo.z))
                    continue;
                visit(id);
            }
        };
        const std::int64_t span = std::int64_t(hi.x - lo.x + 1) * (hi.y - lo.y + 1) * (hi.z - lo.z + 1);
        if (span > std::int64_t(liveCells_)) {
            // A huge query: cheaper to walk the occupied cells than the empty ones.
            for (const Cell& cell : cells_) {
                if (cell.ids.empty()) continue;
                const glm::ivec3 c = cellFromKey(cell.key);
                if (c.x < lo.x || c.x > hi.x || c.y < lo.y || c.y > hi.y || c.z < lo.z || c.z > hi.z) continue;
                visitCell(c, cell.ids);
            }
            return;
        }
        for (int x = lo.x; x <= hi.x; ++x)
            for (int y = lo.y; y <= hi.y; ++y)
                for (int z = lo.z; z <= hi.z; ++z)
                    if (const std::uint32_t cell = cellIndex(keyOf({x, y, z})); cell != noCell)
                        visitCell({x, y, z}, cells_[cell].ids);
    }

private:
    // Kept by id, apart from the cells, so a query rejects most entries without leaving them.
    struct Entry {
        Aabb bounds;
        glm::ivec3 firstCell{0};
    };
    struct Cell {
        std::uint64_t key = 0;
        std::vector<std::uint32_t> ids;  // empty: a spare cell, its memory kept for the next
    };
    // The table: open addressing with linear probing, from a cell's key to its place in cells_.
    struct Slot {
        std::uint64_t key = 0;
        std::uint32_t cell = noCell;
    };
    static constexpr std::uint32_t noCell = 0xffffffffu;

    glm::ivec3 cellOf(const glm::vec3& p) const;
    static std::uint64_t keyOf(const glm::ivec3& cell);
    static glm::ivec3 cellFromKey(std::uint64_t key);
    std::size_t home(std::uint64_t key) const;
    std::uint32_t cellIndex(std::uint64_t key) const;
    Cell& findOrAdd(std::uint64_t key);
    void drop(std::uint64_t key);
    void grow();
    void place(std::uint32_t id, const Aabb& bounds, Placement& placement);

    float cellSize_;
    float inverseCellSize_;
    std::vector<Slot> slots_;  // a power of two long, at most half full
    std::vector<Cell> cells_;
    std::vector<std::uint32_t> spareCells_;
    std::size_t liveCells_ = 0;
    std::vector<std::uint32_t> oversized_;
    std::vector<Entry> entries_;
};

}  // namespace bd
