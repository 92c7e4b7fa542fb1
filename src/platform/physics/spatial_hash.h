#pragma once
// The broad phase: a uniform grid of cubic cells, hashed, so that only entries sharing a cell
// are ever compared (spatial partition). Entries far larger than a cell go to a short list
// checked against all. A cell's entries are a chain of nodes in one pool shared by all cells
// (object pool): joining or leaving a cell allocates nothing once the pool has grown. An
// entry's own nodes are chained too, each knowing its cell, so that leaving is a few writes
// per cell with no lookup and no walk down a crowded cell.
#include <algorithm>
#include <cmath>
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

    // Cells are boxes, not cubes: 12 wide and deep, 3 high. Across, a ring platform's box
    // (about 10 x 1 x 6 once turned) covers a few cells rather than dozens; up the tower,
    // where platforms lie 2 apart, a cell holds one or two of them, so that a seeker there
    // looks at tens of entries, not hundreds. Placing and leaving pay per cell covered; the
    // pair search pays per entry sharing a cell with a seeker.
    static constexpr float defaultCellWidth = 12.0f;
    static constexpr float defaultCellHeight = 3.0f;

    SpatialHash();
    // Cubic cells of this size.
    explicit SpatialHash(float cellSize);

    glm::vec3 cellSize() const { return cellSize_; }
    // Cubic cells; only while empty.
    void setCellSize(float size);

    // Ids are small indices: the hash keeps a slot for every id up to the largest.
    void insert(std::uint32_t id, const Aabb& bounds, Placement& placement);
    // Cheap when the bounds still cover the same cells.
    void update(std::uint32_t id, const Aabb& bounds, Placement& placement);
    void remove(std::uint32_t id, Placement& placement);
    // Every placed entry removed at once (a scene torn down): what removing each would leave,
    // for a fraction of the cost. The placements are the caller's to forget.
    void removeAll();
    // Seeking entries are the ones pairs are wanted for: two that do not seek are never paired.
    // A new entry does not seek; an update keeps the choice.
    void setSeeking(std::uint32_t id, bool seeking);

    // Every entry whose bounds meet these, once each, in no particular order.
    template <class F>
    void query(const Aabb& bounds, F&& visit) const {
        // Copies, so that nothing the visitor writes makes the loops read them again.
        const Aabb area = bounds;
        const Entry* const entries = entries_.data();
        const glm::ivec3 lo = cellOf(area.min), hi = cellOf(area.max);
        const std::int64_t span = std::int64_t(hi.x - lo.x + 1) * (hi.y - lo.y + 1) * (hi.z - lo.z + 1);
        if (span * cellsPerEntryWalked > std::int64_t(entries_.size())) {
            // A huge query: cheaper to run down every entry than to look up every cell.
            const std::uint32_t count = static_cast<std::uint32_t>(entries_.size());
            for (std::uint32_t id = 0; id < count; ++id)
                if (entries[id].placed && entries[id].bounds.overlaps(area)) visit(id);
            return;
        }
        for (std::uint32_t id : oversized_)
            if (entries[id].bounds.overlaps(area)) visit(id);
        for (int x = lo.x; x <= hi.x; ++x)
            for (int y = lo.y; y <= hi.y; ++y)
                for (int z = lo.z; z <= hi.z; ++z) {
                    const std::uint32_t cell = cellIndex(keyOf({x, y, z}));
                    if (cell == noCell) continue;
                    const Node* const nodes = nodes_.data();
                    for (std::uint32_t n = cells_[cell].first; n != noNode; n = nodes[n].next) {
                        const std::uint32_t id = nodes[n].id;
                        const Entry& e = entries[id];
                        if (!e.bounds.overlaps(area)) continue;
                        // An entry in several cells answers only in the first one the query shares.
                        if (x != std::max(e.firstCell.x, lo.x) || y != std::max(e.firstCell.y, lo.y) ||
                            z != std::max(e.firstCell.z, lo.z))
                            continue;
                        visit(id);
                    }
                }
    }

    // The bounds of every placed seeking entry: all that pairs() pairs anything with.
    template <class F>
    void forEachSeeker(F&& visit) const {
        for (const std::uint32_t id : seekers_)
            if (entries_[id].placed) visit(entries_[id].bounds);
    }

    // Every pair of entries whose bounds meet, at least one of them seeking, once each, in no
    // particular order. Only cells holding a seeking entry are looked at, and in them only the
    // pairs with a seeker.
    template <class F>
    void pairs(F&& visit) const {
        const Entry* const entries = entries_.data();
        if (!oversized_.empty()) {
            // All the placed seekers within one box: an oversized entry that does not seek and
            // misses that box meets none of them.
            Aabb seekersArea{glm::vec3(INFINITY), glm::vec3(-INFINITY)};
            for (std::uint32_t id : seekers_)
                if (entries[id].placed) seekersArea = seekersArea.merged(entries[id].bounds);
            for (std::uint32_t big : oversized_) {
                const Entry& a = entries[big];
                auto meetBig = [&](std::uint32_t id) {
                    const Entry& b = entries[id];
                    if (id == big || !b.placed || (b.oversized && id < big)) return;  // paired on its turn
                    if (a.bounds.overlaps(b.bounds)) visit(big, id);
                };
                if (a.seeking) {
                    for (std::size_t k = 0; k < placed_.size(); ++k) meetBig(placed_[k]);
                } else if (meet(a.bounds, seekersArea)) {
                    // One that does not seek needs only the seekers.
                    for (std::size_t k = 0; k < seekers_.size(); ++k) meetBig(seekers_[k]);
                }
            }
        }
        const Node* const nodes = nodes_.data();
        for (std::uint32_t index : seekingCells_) {
            const Cell& cell = cells_[index];
            const std::size_t n = cell.count;
            if (nearbyIds_.size() < n) nearbyIds_.resize(n);
            std::uint32_t* const ids = nearbyIds_.data();
            std::size_t k = 0;
            for (std::uint32_t node = cell.first; node != noNode; node = nodes[node].next) ids[k++] = nodes[node].id;
            if (2 * cell.seekers >= n) {
                // Mostly seekers: every pair of the cell is looked at. Copied side by side first,
                // the entries are read from memory once each rather than once per pair.
                if (nearby_.size() < n) nearby_.resize(n);
                Entry* const at = nearby_.data();
                for (k = 0; k < n; ++k) at[k] = entries[ids[k]];
                for (k = 0; k + 1 < n; ++k) {
                    const Entry& a = at[k];
                    for (std::size_t m = k + 1; m < n; ++m) {
                        const Entry& b = at[m];
                        if (!((a.seeking | b.seeking) & meet(a.bounds, b.bounds))) continue;
                        if (firstSharedCell(a, b) != cell.at) continue;
                        visit(ids[k], ids[m]);
                    }
                }
                continue;
            }
            // A few seekers: each against the rest of the cell; two seekers pair up on the turn
            // of the one nearer the head of the chain.
            std::uint32_t seekersLeft = cell.seekers;
            for (std::size_t s = 0; seekersLeft > 0; ++s) {
                const Entry& a = entries[ids[s]];
                if (!a.seeking) continue;
                --seekersLeft;
                for (std::size_t m = 0; m < n; ++m) {
                    const Entry& b = entries[ids[m]];
                    if (m == s || (b.seeking && m < s) || !meet(a.bounds, b.bounds)) continue;
                    if (firstSharedCell(a, b) != cell.at) continue;
                    if (m < s)
                        visit(ids[m], ids[s]);
                    else
                        visit(ids[s], ids[m]);
                }
            }
        }
    }

private:
    static constexpr std::uint32_t noCell = 0xffffffffu;  // also: not in a list
    static constexpr std::uint32_t noNode = 0xffffffffu;
    // Kept by id, apart from the cells, so that most entries are turned down without a visit.
    struct Entry {
        Aabb bounds;
        glm::ivec3 firstCell{0};
        glm::ivec3 lastCell{-1};
        bool placed = false;
        bool oversized = false;
        bool seeking = false;
        std::uint32_t seekerIndex = noCell;  // where it is in seekers_
        std::uint32_t placedIndex = noCell;  // where it is in placed_
        std::uint32_t firstNode = noNode;    // its nodes, one per cell, chained by NodeLinks::sibling
    };
    struct Cell {
        glm::ivec3 at{0};
        std::uint32_t first = noNode;  // the chain of its entries' nodes
        std::uint32_t count = 0;       // none: a spare cell
        std::uint32_t seekers = 0;
        std::uint32_t seekingIndex = noCell;  // where it is in seekingCells_
    };
    // One entry's place in one cell; free nodes are chained the same way. What a walk down a
    // cell reads, apart from what only leaving needs (NodeLinks, at the same index).
    struct Node {
        std::uint32_t id;
        std::uint32_t next;
    };
    struct NodeLinks {
        std::uint32_t prev;     // the node before it in its cell, or noNode at the head
        std::uint32_t cell;     // its place in cells_
        std::uint32_t sibling;  // the next node of the same entry
    };
    // The table: open addressing with linear probing, from a cell's key to its place in cells_.
    struct Slot {
        std::uint64_t key = 0;
        std::uint32_t cell = noCell;
    };
    // Two entries sharing several cells pair up only in the first of them.
    static glm::ivec3 firstSharedCell(const Entry& a, const Entry& b) { return glm::max(a.firstCell, b.firstCell); }
    // Aabb::overlaps without a branch per side: most pairs of a cell do not meet, at random.
    static bool meet(const Aabb& a, const Aabb& b) {
        return (a.min.x <= b.max.x) & (b.min.x <= a.max.x) & (a.min.y <= b.max.y) & (b.min.y <= a.max.y) &
               (a.min.z <= b.max.z) & (b.min.z <= a.max.z);
    }
    // Looking up a cell costs about this many entries run down in order.
    static constexpr std::int64_t cellsPerEntryWalked = 8;
    // Cell coordinates are packed into 21 bits each.
    static constexpr int cellBits = 21;
    static constexpr int cellLimit = (1 << (cellBits - 1)) - 1;
    static constexpr std::uint64_t cellMask = (std::uint64_t(1) << cellBits) - 1;

    [[gnu::always_inline]] glm::ivec3 cellOf(const glm::vec3& p) const {
        return {cellAlong(p.x * inverseCellSize_.x), cellAlong(p.y * inverseCellSize_.y),
                cellAlong(p.z * inverseCellSize_.z)};
    }
    static int cellAlong(float f) {
        // Far-off coordinates land in the outermost cells rather than wrapping, broken ones in
        // cell 0; one test passes every coordinate the game has.
        constexpr float limit = float(cellLimit);
        if (!(f >= -limit && f <= limit)) f = f != f ? 0.0f : f < 0.0f ? -limit : limit;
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
    // Grows the table so that this many more cells keep it at most half full: findOrAdd
    // then never has to.
    void roomForCells(std::size_t more);
    std::uint32_t findOrAdd(const glm::ivec3& at);
    // Puts an entry into the cell at these coordinates, making the cell if need be; the new
    // node goes to the front of the entry's own chain.
    void joinCell(std::uint32_t id, bool seeking, const glm::ivec3& at, std::uint32_t& entryNodes);
    // Forgets an empty cell.
    void drop(std::uint32_t cell);
    // Takes one node of an entry out of its cell, dropping the cell once it is empty. The
    // entry's own chain is the caller's to mend.
    void leaveNode(std::uint32_t node, bool seeking);
    void grow();
    void countSeeker(std::uint32_t cell, bool joins);
    void place(std::uint32_t id, const Aabb& bounds, Placement& placement);
    void unplace(std::uint32_t id, Placement& placement);

    glm::vec3 cellSize_;
    glm::vec3 inverseCellSize_;
    std::vector<Slot> slots_;  // a power of two long, at most half full
    std::vector<Cell> cells_;
    std::vector<Node> nodes_;
    std::vector<NodeLinks> links_;  // beside nodes_
    std::uint32_t freeNodes_ = noNode;
    std::vector<std::uint32_t> spareCells_;
    std::vector<std::uint32_t> seekingCells_;
    std::vector<std::uint32_t> seekers_;
    std::size_t liveCells_ = 0;
    std::vector<std::uint32_t> oversized_;
    std::vector<Entry> entries_;
    // The placed entries, in no order: what an oversized seeker runs down, rather than every id.
    std::vector<std::uint32_t> placed_;
    // Room for one cell's ids and entries side by side while its pairs are looked at; grown to
    // the most a cell has held.
    mutable std::vector<std::uint32_t> nearbyIds_ = std::vector<std::uint32_t>(32);
    mutable std::vector<Entry> nearby_ = std::vector<Entry>(32);
};

}  // namespace bd
