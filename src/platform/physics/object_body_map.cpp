#include "platform/physics/object_body_map.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "platform/physics/rigidbody.h"

namespace bd {
namespace {
const SceneObject* objectOf(const Rigidbody* body) { return &body->sceneObject(); }
}  // namespace

std::size_t ObjectBodyMap::home(const SceneObject* object) const {
    // The top bits of the address times 2^64 over the golden ratio: every bit of the address
    // reaches them, the pool's alignment included.
    const std::uint64_t key = reinterpret_cast<std::uintptr_t>(object);
    return static_cast<std::size_t>((key * 0x9e3779b97f4a7c15ull) >> shift_);
}

Rigidbody* ObjectBodyMap::find(const SceneObject* object) const {
    if (size_ == 0 || !object) return nullptr;
    for (std::size_t i = home(object);; i = next(i)) {
        Rigidbody* body = slots_[i];
        if (!body) return nullptr;
        if (objectOf(body) == object) return body;
    }
}

bool ObjectBodyMap::insert(Rigidbody& body) {
    if ((size_ + 1) * 2 > slots_.size()) grow();
    const SceneObject* object = objectOf(&body);
    for (std::size_t i = home(object);; i = next(i)) {
        if (!slots_[i]) {
            slots_[i] = &body;
            ++size_;
            return true;
        }
        if (objectOf(slots_[i]) == object) return false;
    }
}

void ObjectBodyMap::erase(const Rigidbody& body) {
    if (size_ == 0) return;
    std::size_t gap = home(objectOf(&body));
    while (slots_[gap] != &body) {
        // Another body of the same object is the one it holds; or none is held.
        if (!slots_[gap] || objectOf(slots_[gap]) == objectOf(&body)) return;
        gap = next(gap);
    }
    // Every body after the gap in its run that may move back into it does, so that a search
    // never stops at the gap short of what it looks for.
    for (std::size_t i = next(gap); slots_[i]; i = next(i)) {
        const std::size_t want = home(objectOf(slots_[i]));
        // i may fill the gap when its home does not lie cyclically in (gap, i].
        const bool homeAfterGap = gap <= i ? (gap < want && want <= i) : (gap < want || want <= i);
        if (homeAfterGap) continue;
        slots_[gap] = slots_[i];
        gap = i;
    }
    slots_[gap] = nullptr;
    --size_;
}

void ObjectBodyMap::grow() {
    std::vector<Rigidbody*> old(std::max<std::size_t>(64, slots_.size() * 2), nullptr);
    old.swap(slots_);
    shift_ = 64 - std::countr_zero(slots_.size());
    // Each body once, to the first free slot from its home: no two are of the same object.
    for (Rigidbody* body : old) {
        if (!body) continue;
        std::size_t i = home(objectOf(body));
        while (slots_[i]) i = next(i);
        slots_[i] = body;
    }
}

}  // namespace bd
