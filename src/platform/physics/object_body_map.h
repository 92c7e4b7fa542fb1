#pragma once
// The rigid body each object holds, as the physics world knows them. Bodies come and go by the
// thousand (a pooled piece switched on, then off): open addressing with linear probing, and
// a removal that closes its gap, so that neither allocates nor leaves a mark behind.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace bd {

class Rigidbody;
class SceneObject;

class ObjectBodyMap {
public:
    // Null where the object holds none.
    Rigidbody* find(const SceneObject* object) const;
    // The object's body from now on, unless it has one already (then false, and no change).
    bool insert(const SceneObject* object, Rigidbody* body);
    // Only where `body` is the one the object holds.
    void erase(const SceneObject* object, const Rigidbody* body);
    std::size_t size() const { return size_; }

private:
    struct Slot {
        const SceneObject* object = nullptr;  // null: empty
        Rigidbody* body = nullptr;
    };
    std::size_t home(const SceneObject* object) const;
    std::size_t next(std::size_t slot) const { return (slot + 1) & (slots_.size() - 1); }
    void grow();

    std::vector<Slot> slots_;  // the size is a power of two, at most half of it taken
    std::size_t size_ = 0;
    int shift_ = 64;  // 64 less the bits of a slot's number
};

}  // namespace bd
