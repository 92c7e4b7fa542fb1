#include "pool/ObjectPoolerFreeSlots.h"

void ObjectPoolerFreeSlots::append(bool isFree) {
    const std::size_t slot = size_++;
    if (slot >= capacity) return;
    // slots_ has its first word from the start, so low_ always names a word.
    if (slot % 64 == 0 && slot != 0) slots_.push_back(0);
    if (slot % (64 * 64) == 0) words_.push_back(0);
    if (isFree) set(slot, true);
}

std::size_t ObjectPoolerFreeSlots::takeFirstAbove() {
    if (top_ == 0) return none;
    const std::size_t group = lowestBit(top_);
    low_ = group * 64 + lowestBit(words_[group]);
    return takeFromLowestWord();
}

void ObjectPoolerFreeSlots::clear() {
    size_ = 0;
    slots_.assign(1, 0);
    words_.clear();
    top_ = 0;
    low_ = 0;
}
