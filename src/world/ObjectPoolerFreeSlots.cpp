/*
 * Appending counts one more slot and adds a 64-bit word when its index needs one; clearing drops
 * all slots and storage.
 */
#include "world/ObjectPoolerFreeSlots.h"

void ObjectPoolerFreeSlots::append(bool isFree) {
    const std::size_t slot = size_++;
    if (slot >= capacity) return;
    if (slot / 64 >= slots_.size()) {
        slots_.push_back(0);
        if ((slot / 64) / 64 >= words_.size()) words_.push_back(0);
    }
    if (isFree) set(slot, true);
}

void ObjectPoolerFreeSlots::clear() {
    size_ = 0;
    slots_.clear();
    words_.clear();
    top_ = 0;
}
