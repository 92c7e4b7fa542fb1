#include "world/ObjectPoolerFreeSlots.h"

#include <bit>

namespace {
constexpr std::size_t wordBits = 64;
}

void ObjectPoolerFreeSlots::append(bool isFree) {
    const std::size_t slot = size_++;
    grow();
    if (isFree) set(slot, true);
}

void ObjectPoolerFreeSlots::grow() {
    std::size_t needed = size_;
    for (std::size_t level = 0;; ++level) {
        const std::size_t words = (needed + wordBits - 1) / wordBits;
        if (level == levels_.size()) {
            // A new summary level: mark the words below that already hold free slots.
            levels_.emplace_back(words, 0);
            if (level > 0) {
                const auto& below = levels_[level - 1];
                for (std::size_t w = 0; w < below.size(); ++w)
                    if (below[w] != 0) levels_[level][w / wordBits] |= std::uint64_t{1} << (w % wordBits);
            }
        } else if (levels_[level].size() < words) {
            levels_[level].resize(words, 0);
        }
        if (words <= 1) break;
        needed = words;
    }
}

void ObjectPoolerFreeSlots::set(std::size_t slot, bool isFree) {
    if (slot >= size_) return;
    std::size_t index = slot;
    bool bit = isFree;
    for (auto& level : levels_) {
        std::uint64_t& word = level[index / wordBits];
        const bool wasEmpty = word == 0;
        const std::uint64_t mask = std::uint64_t{1} << (index % wordBits);
        word = bit ? (word | mask) : (word & ~mask);
        const bool isEmpty = word == 0;
        if (wasEmpty == isEmpty) return;  // the levels above still read the same
        bit = !isEmpty;
        index /= wordBits;
    }
}

bool ObjectPoolerFreeSlots::isFree(std::size_t slot) const {
    return slot < size_ && (levels_[0][slot / wordBits] >> (slot % wordBits) & 1u) != 0;
}

std::size_t ObjectPoolerFreeSlots::first() const {
    if (levels_.empty()) return none;
    std::size_t index = 0;
    for (auto level = levels_.rbegin(); level != levels_.rend(); ++level) {
        const std::uint64_t word = (*level)[index];
        if (word == 0) return none;  // only the top can be empty: lower words are marked non-empty
        index = index * wordBits + static_cast<std::size_t>(std::countr_zero(word));
    }
    return index;
}

void ObjectPoolerFreeSlots::clear() {
    size_ = 0;
    levels_.clear();
}
