#pragma once
// The rigid body each object holds, as the physics world knows them: bodies in the world only,
// so that every one it holds is alive. Bodies come and go by the thousand (a pooled piece
// switched on, then off): open addressing with linear probing over the bodies themselves, and
// a removal that closes its gap, so that neither allocates nor leaves a mark behind.
#include <cstddef>
#include <vector>

namespace bd {

class Rigidbody;
class SceneObject;

class ObjectBodyMap {
public:
    // Null where the object holds none.
    Rigidbody* find(const SceneObject* object) const;
    // The body of its object from now on, unless the object has one already (then false, and
    // no change).
    bool insert(Rigidbody& body);
    // Only where it is the one its object holds.
    void erase(const Rigidbody& body);
    std::size_t size() const { return size_; }

private:
    std::size_t home(const SceneObject* object) const;
    std::size_t next(std::size_t slot) const { return (slot + 1) & (slots_.size() - 1); }
    void grow();

    std::vector<Rigidbody*> slots_;  // null: empty; the size is a power of two, at most half taken
    std::size_t size_ = 0;
    int shift_ = 64;  // 64 less the bits of a slot's number
};

}  // namespace bd
