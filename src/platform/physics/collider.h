#pragma once
// What the 3D colliders share: the trigger flag, the layer of their object, the rigid body they
// move with. A collider takes part in physics while it is switched on and its object is active.
#include <cstdint>

#include "platform/core/component.h"
#include "platform/physics/aabb.h"
#include "platform/physics/world_shape.h"

namespace bd {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
public:
    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool trigger) { isTrigger_ = trigger; }
    int layer() const;
    // The body on this object or on the nearest ancestor that has one; null for a static collider.
    Rigidbody* attachedRigidbody() const;
    // Whether the physics world is counting this collider right now.
    bool inPhysics() const { return physics_ != nullptr; }

    // The shape placed by the object's transform as it is now (position, rotation, lossy scale).
    // While neither the transform nor the size changed since the physics world placed it, the
    // world's copy is the answer (memo): most colliders asked about stand still.
    WorldShape worldShape() const;
    Aabb bounds() const { return worldShape().bounds(); }
    // Goes up at every change of size or centre: with the transform's changes(), a reader that
    // keeps a copy of the placed shape knows when to read it again.
    std::uint32_t shapeChanges() const { return shapeChanges_; }

protected:
    // Worked out afresh from the transform.
    virtual WorldShape placeShape() const = 0;
    // Subclasses call this whenever their size or centre changes.
    void shapeChanged();

private:
    friend class PhysicsWorld;

    void onActivated() final;
    void onDeactivated() final;
    void onDestroyed() final;

    PhysicsWorld* physics_ = nullptr;
    std::uint32_t proxy_ = 0;
    std::uint32_t shapeChanges_ = 0;
    bool isTrigger_ = false;
};

}  // namespace bd
