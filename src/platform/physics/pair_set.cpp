#include "platform/physics/pair_set.h"

#include <algorithm>
#include <utility>

namespace bd {

std::size_t PairSet::slotOf(std::uint64_t key) const {
    // Keys are two small counters side by side: mix them before taking the low bits.
    key ^= key >> 29;
    key *= 0xbf58476d1ce4e5b9ull;
    key ^= key >> 32;
    return static_cast<std::size_t>(key) & (slots_.size() - 1);
}

bool PairSet::insert(std::uint64_t key) {
    if (key == 0) return false;  // the mark of an empty slot
    if ((size_ + 1) * 2 > slots_.size()) grow();
    for (std::size_t i = slotOf(key);; i = (i + 1) & (slots_.size() - 1)) {
        if (slots_[i] == key) return false;
        if (slots_[i] == 0) {
            slots_[i] = key;
            used_.push_back(static_cast<std::uint32_t>(i));
            ++size_;
            return true;
        }
    }
}

bool PairSet::contains(std::uint64_t key) const {
    if (size_ == 0 || key == 0) return false;
    for (std::size_t i = slotOf(key);; i = (i + 1) & (slots_.size() - 1)) {
        if (slots_[i] == key) return true;
        if (slots_[i] == 0) return false;
    }
}

void PairSet::clear() {
    if (size_ == 0) return;
    // A table grown in a crowded step stays large: a few keys in it are wiped one by one.
    if (size_ * 8 < slots_.size())
        for (std::uint32_t i : used_) slots_[i] = 0;
    else
        std::fill(slots_.begin(), slots_.end(), 0);
    used_.clear();
    size_ = 0;
}

void PairSet::swap(PairSet& other) noexcept {
    slots_.swap(other.slots_);
    used_.swap(other.used_);
    std::swap(size_, other.size_);
}

void PairSet::grow() {
    std::vector<std::uint64_t> old(std::max<std::size_t>(64, slots_.size() * 2), 0);
    old.swap(slots_);
    used_.clear();
    size_ = 0;
    for (std::uint64_t key : old)
        if (key != 0) insert(key);
}

}  // namespace bd
