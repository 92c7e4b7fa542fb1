#include "platform/physics/object_body_map.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace bd {

std::size_t ObjectBodyMap::home(const SceneObject* object) const {
    // The top bits of the address times 2^64 over the golden ratio: every bit of the address
    // reaches them, the pool's alignment included.
    const std::uint64_t key = reinterpret_cast<std::uintptr_t>(object);
    return static_cast<std::size_t>((key * 0x9e3779b97f4a7c15ull) >> shift_);
}

Rigidbody* ObjectBodyMap::find(const SceneObject* object) const {
    if (size_ == 0 || !object) return nullptr;
    for (std::size_t i = home(object);; i = next(i)) {
        if (slots_[i].object == object) return slots_[i].body;
        if (!slots_[i].object) return nullptr;
    }
}

bool ObjectBodyMap::insert(const SceneObject* object, Rigidbody* body) {
    if (!object) return false;
    if ((size_ + 1) * 2 > slots_.size()) grow();
    for (std::size_t i = home(object);; i = next(i)) {
        if (slots_[i].object == object) return false;
        if (!slots_[i].object) {
            slots_[i] = {object, body};
            ++size_;
            return true;
        }
    }
}

void ObjectBodyMap::erase(const SceneObject* object, const Rigidbody* body) {
    if (size_ == 0 || !object) return;
    std::size_t gap = home(object);
    while (slots_[gap].object != object) {
        if (!slots_[gap].object) return;
        gap = next(gap);
    }
    if (slots_[gap].body != body) return;
    // Every entry after the gap in its run that may move back into it does, so that a search
    // never stops at the gap short of what it looks for.
    for (std::size_t i = next(gap); slots_[i].object; i = next(i)) {
        const std::size_t want = home(slots_[i].object);
        // i may fill the gap when its home does not lie cyclically in (gap, i].
        const bool homeAfterGap = gap <= i ? (gap < want && want <= i) : (gap < want || want <= i);
        if (homeAfterGap) continue;
        slots_[gap] = slots_[i];
        gap = i;
    }
    slots_[gap] = Slot{};
    --size_;
}

void ObjectBodyMap::grow() {
    std::vector<Slot> old(std::max<std::size_t>(64, slots_.size() * 2));
    old.swap(slots_);
    shift_ = 64 - std::countr_zero(slots_.size());
    // Each entry once, to the first free slot from its home: no two are the same object.
    for (const Slot& slot : old) {
        if (!slot.object) continue;
        std::size_t i = home(slot.object);
        while (slots_[i].object) i = next(i);
        slots_[i] = slot;
    }
}

}  // namespace bd
