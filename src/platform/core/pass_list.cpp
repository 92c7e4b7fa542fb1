/*
 * Keeps components in serial order without sorting on every change. Adding and removing only touch
 * the end of the list or one entry, and each component stores its own index, so removal needs no
 * search. Tidying then restores order and rewrites the indices that moved.
 */
#include "platform/core/pass_list.h"

#include <algorithm>

#include "platform/core/component.h"

namespace bd {

void PassList::add(Component& component) {
    std::uint32_t& slot = component.passSlots_[slotIndex_];
    if (slot != Component::notListed) return;
    // Once one component arrives out of order, sorted_ falls behind the size, and later ones count
    // as late arrivals until the next tidy.
    if (sorted_ == entries_.size() && component.serial_ > lastSortedSerial_) {
        ++sorted_;
        lastSortedSerial_ = component.serial_;
    }
    slot = static_cast<std::uint32_t>(entries_.size());
    entries_.push_back(&component);
}

void PassList::remove(Component& component) {
    std::uint32_t& slot = component.passSlots_[slotIndex_];
    if (slot == Component::notListed) return;
    entries_[slot] = nullptr;
    firstHole_ = std::min<std::size_t>(firstHole_, slot);
    slot = Component::notListed;
}

void PassList::tidy() {
    const bool holes = firstHole_ != static_cast<std::size_t>(-1);
    if (!holes && sorted_ == entries_.size()) return;
    // Close the holes, keeping track of where the part still in order ends.
    std::size_t from = holes ? firstHole_ : sorted_;
    // With serials 1, 2, 3, hole, 5, 4 and sorted_ at 5, closing up gives 1, 2, 3, 5, 4 with
    // sortedKept 4; the merge then starts at index 3.
    std::size_t kept = from, sortedKept = std::min(from, sorted_);
    for (std::size_t i = from; i < entries_.size(); ++i) {
        if (i == sorted_) sortedKept = kept;
        if (entries_[i]) entries_[kept++] = entries_[i];
    }
    if (sorted_ >= entries_.size()) sortedKept = kept;
    entries_.resize(kept);
    if (sortedKept < kept) {
        // Only the late arrivals are out of order: sort them and merge them in.
        const auto bySerial = [](const Component* a, const Component* b) { return a->serial_ < b->serial_; };
        const auto middle = entries_.begin() + static_cast<std::ptrdiff_t>(sortedKept);
        std::sort(middle, entries_.end(), bySerial);
        const std::uint64_t tailFirst = (*middle)->serial_;
        // Where the first late arrival lands: everything before it keeps its slot.
        from = std::min<std::size_t>(
            from, static_cast<std::size_t>(
                      std::upper_bound(entries_.begin(), middle, tailFirst,
                                       [](std::uint64_t s, const Component* c) { return s < c->serial_; }) -
                      entries_.begin()));
        std::inplace_merge(entries_.begin() + static_cast<std::ptrdiff_t>(from), middle, entries_.end(), bySerial);
    }
    sorted_ = entries_.size();
    lastSortedSerial_ = entries_.empty() ? 0 : entries_.back()->serial_;
    firstHole_ = static_cast<std::size_t>(-1);
    // Entries before from have not moved, so their stored indices still hold; a stale index would
    // make remove() clear another component's entry.
    for (std::size_t i = from; i < entries_.size(); ++i)
        entries_[i]->passSlots_[slotIndex_] = static_cast<std::uint32_t>(i);
}

}  // namespace bd
