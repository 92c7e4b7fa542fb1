/*
 * Keeps the grid in step with the entries' bounds. Placing an entry works out the cells it covers,
 * makes room in the table, then links one pooled node per cell into two chains: the cell's and the
 * entry's own. Leaving walks the entry's chain and drops cells that become empty, whose places are
 * used again. Seekers are counted per cell, so seekingCells_ lists just the cells worth searching
 * for pairs. Room must be made before cells are joined, since findOrAdd does not grow the table.
 */
#include "platform/physics/spatial_hash.h"

#include <algorithm>

namespace bd {
namespace {
// An entry covering more cells than this is cheaper to test against every query.
constexpr std::int64_t maxCellsPerEntry = 64;

// The last id fills the hole, so order is lost: taking 4 from 4, 7, 9 leaves 9, 7. An absent id
// changes nothing.
void eraseOne(std::vector<std::uint32_t>& list, std::uint32_t id) {
    auto it = std::find(list.begin(), list.end(), id);
    if (it != list.end()) {
        *it = list.back();
        list.pop_back();
    }
}
}  // namespace

// The slot count must be a power of two, because probing wraps with size - 1 as a mask. 64 slots
// serve up to 32 live cells.
SpatialHash::SpatialHash()
    : cellSize_(defaultCellWidth, defaultCellHeight, defaultCellWidth),
      inverseCellSize_(1.0f / cellSize_),
      slots_(64) {}

SpatialHash::SpatialHash(float cellSize) : SpatialHash() { setCellSize(cellSize); }

void SpatialHash::setCellSize(float size) {
    // Placed entries sit in cells worked out from the old size, so the size is fixed while there
    // are any. A refused size leaves the current one.
    if (size > 0.0f && liveCells_ == 0 && oversized_.empty()) {
        cellSize_ = glm::vec3(size);
        inverseCellSize_ = 1.0f / cellSize_;
    }
}

// --- the table

void SpatialHash::roomForCells(std::size_t more) {
    while ((liveCells_ + more) * 2 > slots_.size()) grow();
}

// Probing ends at the key or at the first empty slot, which then takes the new cell. The table
// being at most half full guarantees such a slot.
std::uint32_t SpatialHash::findOrAdd(const glm::ivec3& at) {
    const std::uint64_t key = keyOf(at);
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = home(key);
    for (; slots_[i].cell != noCell; i = (i + 1) & mask)
        if (slots_[i].key == key) return slots_[i].cell;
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
    // A spare cell comes back with no nodes, no seekers and no place in seekingCells_, so its
    // coordinates are all that needs setting.
    cells_[index].at = at;
    return index;
}

[[gnu::always_inline]] inline void SpatialHash::joinCell(std::uint32_t id, bool seeking, const glm::ivec3& at,
                                                         std::uint32_t& entryNodes) {
    const std::uint32_t cell = findOrAdd(at);
    std::uint32_t node = freeNodes_;
    if (node != noNode) {
        freeNodes_ = nodes_[node].next;
    } else {
        node = static_cast<std::uint32_t>(nodes_.size());
        nodes_.emplace_back();
        links_.emplace_back();
    }
    // Taken only after findOrAdd, which may move cells_ in memory.
    Cell& c = cells_[cell];
    nodes_[node] = {id, c.first};
    links_[node] = {noNode, cell, entryNodes};
    if (c.first != noNode) links_[c.first].prev = node;
    c.first = node;
    entryNodes = node;
    ++c.count;
    if (seeking) countSeeker(cell, true);
}

void SpatialHash::drop(std::uint32_t cell) {
    const std::uint64_t key = keyOf(cells_[cell].at);
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = home(key);
    while (slots_[i].cell != cell) {
        if (slots_[i].cell == noCell) return;
        i = (i + 1) & mask;
    }
    spareCells_.push_back(cell);
    --liveCells_;
    // Close the gap: pull back any later slot of the run that may not sit past it.
    for (std::size_t j = (i + 1) & mask; slots_[j].cell != noCell; j = (j + 1) & mask) {
        const std::size_t k = home(slots_[j].key);
        // Lookups stop at an empty slot, so a slot may stay only if its home lies after the gap,
        // up to its own place, counted around the end. With the gap at 62 and a slot at 1, home 63
        // stays but home 62 moves back.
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
    // Homes depend on the table's length, so the mask is taken after the swap and every cell is
    // placed anew.
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& s : old) {
        if (s.cell == noCell) continue;
        std::size_t i = home(s.key);
        while (slots_[i].cell != noCell) i = (i + 1) & mask;
        slots_[i] = s;
    }
}

void SpatialHash::countSeeker(std::uint32_t index, bool joins) {
    Cell& cell = cells_[index];
    if (joins) {
        if (cell.seekers++ == 0) {
            cell.seekingIndex = static_cast<std::uint32_t>(seekingCells_.size());
            seekingCells_.push_back(index);
        }
        return;
    }
    if (--cell.seekers == 0) {
        // The last listed cell fills the hole. When that is this very cell the writes are
        // harmless, because its index is cleared last.
        const std::uint32_t last = seekingCells_.back();
        seekingCells_[cell.seekingIndex] = last;
        cells_[last].seekingIndex = cell.seekingIndex;
        seekingCells_.pop_back();
        cell.seekingIndex = noCell;
    }
}

// --- entries

void SpatialHash::place(std::uint32_t id, const Aabb& bounds, Placement& placement) {
    placement.min = cellOf(bounds.min);
    placement.max = cellOf(bounds.max);
    const glm::ivec3 d = placement.max - placement.min + 1;
    // Exactly 64 cells still go into the grid, as 4 x 4 x 4; 5 x 4 x 4 = 80 does not. The product
    // is taken in 64 bits, as three wide spans overflow an int.
    placement.oversized = std::int64_t(d.x) * d.y * d.z > maxCellsPerEntry;
    placement.placed = true;
    Entry& e = entries_[id];
    e.bounds = bounds;
    e.firstCell = placement.min;
    e.lastCell = placement.max;
    e.placed = true;
    e.oversized = placement.oversized;
    e.placedIndex = static_cast<std::uint32_t>(placed_.size());
    e.firstNode = noNode;
    placed_.push_back(id);
    if (placement.oversized) {
        oversized_.push_back(id);
        return;
    }
    // Counts every covered cell as new: with 30 live cells and 4 to join, 34 * 2 = 68 exceeds 64
    // slots and the table doubles.
    roomForCells(std::size_t(d.x) * d.y * d.z);
    for (int x = placement.min.x; x <= placement.max.x; ++x)
        for (int y = placement.min.y; y <= placement.max.y; ++y)
            for (int z = placement.min.z; z <= placement.max.z; ++z) joinCell(id, e.seeking, {x, y, z}, e.firstNode);
}

void SpatialHash::leaveNode(std::uint32_t node, bool seeking) {
    const NodeLinks links = links_[node];
    Cell& c = cells_[links.cell];
    const std::uint32_t next = nodes_[node].next;
    if (links.prev == noNode)
        c.first = next;
    else
        nodes_[links.prev].next = next;
    if (next != noNode) links_[next].prev = links.prev;
    nodes_[node].next = freeNodes_;
    freeNodes_ = node;
    --c.count;
    // Before the drop, so that a cell leaves seekingCells_ before it becomes spare.
    if (seeking) countSeeker(links.cell, false);
    if (c.count == 0) drop(links.cell);
}

void SpatialHash::unplace(std::uint32_t id, Placement& placement) {
    if (!placement.placed) return;
    Entry& e = entries_[id];
    if (placement.oversized) {
        eraseOne(oversized_, id);
    } else {
        for (std::uint32_t node = e.firstNode; node != noNode;) {
            // Read first, since the node goes back to the pool in the next call.
            const std::uint32_t sibling = links_[node].sibling;
            leaveNode(node, e.seeking);
            node = sibling;
        }
    }
    e.firstNode = noNode;
    e.placed = false;
    const std::uint32_t last = placed_.back();
    placed_[e.placedIndex] = last;
    entries_[last].placedIndex = e.placedIndex;
    placed_.pop_back();
    e.placedIndex = noCell;
    placement = {};
}

void SpatialHash::insert(std::uint32_t id, const Aabb& bounds, Placement& placement) {
    unplace(id, placement);
    if (id >= entries_.size()) entries_.resize(std::size_t(id) + 1);
    // An id used before may still be marked as seeking. Cleared while unplaced, it changes only
    // seekers_ and no cell counts.
    if (entries_[id].seeking) setSeeking(id, false);
    place(id, bounds, placement);
}

void SpatialHash::update(std::uint32_t id, const Aabb& bounds, Placement& placement) {
    if (!placement.placed) {
        insert(id, bounds, placement);
        return;
    }
    Entry& e = entries_[id];
    // Read again unmoved, as most are: nothing to work out.
    if (bounds.min == e.bounds.min && bounds.max == e.bounds.max) return;
    const glm::ivec3 lo = cellOf(bounds.min), hi = cellOf(bounds.max);
    if (!placement.oversized && lo == placement.min && hi == placement.max) {
        e.bounds = bounds;
        return;
    }
    const glm::ivec3 d = hi - lo + 1;
    if (placement.oversized && std::int64_t(d.x) * d.y * d.z > maxCellsPerEntry) {
        placement.min = lo;
        placement.max = hi;
        e.bounds = bounds;
        e.firstCell = lo;
        e.lastCell = hi;
        return;
    }
    // Crossing the limit either way means placing afresh. Going through insert instead would lose
    // the seeking flag.
    if (placement.oversized || std::int64_t(d.x) * d.y * d.z > maxCellsPerEntry) {
        unplace(id, placement);
        place(id, bounds, placement);
        return;
    }
    // Moving over: only the cells it leaves and the cells it enters change.
    auto inside = [](const glm::ivec3& c, const glm::ivec3& min, const glm::ivec3& max) {
        return c.x >= min.x && c.x <= max.x && c.y >= min.y && c.y <= max.y && c.z >= min.z && c.z <= max.z;
    };
    // link points at whichever field leads to the current node, so a node can be cut out of the
    // chain without a special case for the head. Moving from x cells 0..1 to 1..2 leaves 0, keeps
    // 1 and joins 2.
    for (std::uint32_t* link = &e.firstNode; *link != noNode;) {
        const std::uint32_t node = *link;
        if (inside(cells_[links_[node].cell].at, lo, hi)) {
            link = &links_[node].sibling;
            continue;
        }
        *link = links_[node].sibling;
        leaveNode(node, e.seeking);
    }
    roomForCells(std::size_t(d.x) * d.y * d.z);
    for (int x = lo.x; x <= hi.x; ++x)
        for (int y = lo.y; y <= hi.y; ++y)
            for (int z = lo.z; z <= hi.z; ++z)
                if (!inside({x, y, z}, placement.min, placement.max)) joinCell(id, e.seeking, {x, y, z}, e.firstNode);
    // Stored only now, because the loop above compares against the old range.
    placement.min = lo;
    placement.max = hi;
    e.bounds = bounds;
    e.firstCell = lo;
    e.lastCell = hi;
}

void SpatialHash::remove(std::uint32_t id, Placement& placement) { unplace(id, placement); }

// A Placement from before this call still says placed. Handed to update, it would make the entry
// join only the cells outside its old range, so the owner must reset it first.
void SpatialHash::removeAll() {
    // Removing each would drop every cell and leave the lists of cells, oversized entries and
    // free nodes with nothing that decides an order; the seekers stay as they were.
    for (std::uint32_t id : placed_) {
        entries_[id].placed = false;
        entries_[id].placedIndex = noCell;
        entries_[id].firstNode = noNode;
    }
    placed_.clear();
    std::fill(slots_.begin(), slots_.end(), Slot{});
    cells_.clear();
    nodes_.clear();
    links_.clear();
    freeNodes_ = noNode;
    spareCells_.clear();
    seekingCells_.clear();
    oversized_.clear();
    liveCells_ = 0;
}

void SpatialHash::setSeeking(std::uint32_t id, bool seeking) {
    Entry& e = entries_[id];
    // Setting the same value twice must not count the entry twice in its cells.
    if (e.seeking == seeking) return;
    e.seeking = seeking;
    if (seeking) {
        e.seekerIndex = static_cast<std::uint32_t>(seekers_.size());
        seekers_.push_back(id);
    } else {
        const std::uint32_t last = seekers_.back();
        seekers_[e.seekerIndex] = last;
        entries_[last].seekerIndex = e.seekerIndex;
        seekers_.pop_back();
        e.seekerIndex = noCell;
    }
    // Unplaced and oversized entries have no nodes, so for them the seekers_ list is enough.
    if (!e.placed || e.oversized) return;
    for (std::uint32_t node = e.firstNode; node != noNode; node = links_[node].sibling)
        countSeeker(links_[node].cell, seeking);
}

}  // namespace bd
