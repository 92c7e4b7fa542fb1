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

    // Two units: a few of the game's unit boxes and pieces to a cell.
    static constexpr float defaultCellSize = 2.0f;

    explicit SpatialHash(float cellSize = defaultCellSize);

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
        const glm::ivec3 lo = cellOf(bounds.min), hi = cellOf(bounds.max);
        const std::int64_t span = std::int64_t(hi.x - lo.x + 1) * (hi.y - lo.y + 1) * (hi.z - lo.z + 1);
        if (span * cellsPerEntryWalked > std::int64_t(entries_.size())) {
            // A huge query: cheaper to run down every entry than to look up every cell.
            for (std::uint32_t id = 0; id < entries_.size(); ++id)
                if (entries_[id].placed && entries_[id].bounds.overlaps(bounds)) visit(id);
            return;
        }
        for (std::uint32_t id : oversized_)
            if (entries_[id].bounds.overlaps(bounds)) visit(id);
        for (int x = lo.x; x <= hi.x; ++x)
            for (int y = lo.y; y <= hi.y; ++y)
                for (int z = lo.z; z <= hi.z; ++z) {
                    const std::uint32_t cell = cellIndex(keyOf({x, y, z}));
                    if (cell == noCell) continue;
                    for (std::uint32_t id : cells_[cell]) {
                        const Entry& e = entries_[id];
                        if (!e.bounds.overlaps(bounds)) continue;
                        // An entry in several cells answers only in the first one the query shares.
                        if (x != std::max(e.firstCell.x, lo.x) || y != std::max(e.firstCell.y, lo.y) ||
                            z != std::max(e.firstCell.z, lo.z))
                            continue;
                        visit(id);
                    }
                }
    }

private:
    // Kept by id, apart from the cells, so a query rejects most entries without leaving them.
    struct Entry {
        Aabb bounds;
        glm::ivec3 firstCell{0};
        bool placed = false;
    };
    // Looking up a cell costs about this many entries run down in order.
    static constexpr std::int64_t cellsPerEntryWalked = 8;
    // The table: open addressing with linear probing, from a cell's key to its place in cells_.
    static constexpr std::uint32_t noCell = 0xffffffffu;
    struct Slot {
        std::uint64_t key = 0;
        std::uint32_t cell = noCell;
    };

    // Cell coordinates are packed into 21 bits each.
    static constexpr int cellBits = 21;
    static constexpr int cellLimit = (1 << (cellBits - 1)) - 1;
    static constexpr std::uint64_t cellMask = (std::uint64_t(1) << cellBits) - 1;

    glm::ivec3 cellOf(const glm::vec3& p) const {
        return {cellAlong(p.x), cellAlong(p.y), cellAlong(p.z)};
    }
    int cellAlong(float coordinate) const {
        float f = coordinate * inverseCellSize_;
        // Far-off or broken coordinates land in the outermost cells rather than wrapping.
        if (!(f == f)) f = 0.0f;
        f = std::clamp(f, float(-cellLimit), float(cellLimit));
        // Rounded down by hand, without a branch: std::floor is a library call here.
        const int toZero = static_cast<int>(f);
        return toZero - int(static_cast<float>(toZero) > f);
    }
    static std::uint64_t keyOf(const glm::ivec3& cell) {
        auto part = [](int v) { return std::uint64_t(v + cellLimit) & cellMask; };
        return part(cell.x) | (part(cell.y) << cellBits) | (part(cell.z) << (2 * cellBits));
    }
    std::size_t home(std::uint64_t key) const {
        key ^= key >> 31;
        key *= 0x9e3779b97f4a7c15ull;
        key ^= key >> 29;
        return static_cast<std::size_t>(key) & (slots_.size() - 1);
    }
    std::uint32_t cellIndex(std::uint64_t key) const {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = home(key);; i = (i + 1) & mask)
            if (slots_[i].cell == noCell || slots_[i].key == key) return slots_[i].cell;
    }
    std::vector<std::uint32_t>& findOrAdd(std::uint64_t key);
    void drop(std::uint64_t key);
    void grow();
    void place(std::uint32_t id, const Aabb& bounds, Placement& placement);

    float cellSize_;
    float inverseCellSize_;
    std::vector<Slot> slots_;  // a power of two long, at most half full
    std::vector<std::vector<std::uint32_t>> cells_;  // empty: spare, its memory kept for the next
    std::vector<std::uint32_t> spareCells_;
    std::size_t liveCells_ = 0;
    std::vector<std::uint32_t> oversized_;
    std::vector<Entry> entries_;
};

}  // namespace bd
