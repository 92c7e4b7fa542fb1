/*
 * Ties a 3D collider to the physics world as it is switched on, off or destroyed. While physics_
 * is set, that world answers for shape and body; otherwise both are worked out from the object.
 */
#include "platform/physics/collider.h"

#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace bd {

void Collider::shapeChanged() {
    ++shapeChanges_;
    if (physics_) physics_->reshape(*this);
}

int Collider::layer() const { return sceneObject().layer(); }

WorldShape Collider::worldShape() const {
    // The world may have no current copy and give null; the shape is then placed afresh.
    if (physics_)
        if (const WorldShape* kept = physics_->keptShape(*this)) return *kept;
    return placeShape();
}

// Without physics the nearest active and enabled body wins; switched-off ones are passed over.
Rigidbody* Collider::attachedRigidbody() const {
    if (physics_) return physics_->bodyOf(*this);
    // Not in physics: look the way the physics world would.
    for (SceneObject* o = &sceneObject(); o; o = o->parent())
        if (Rigidbody* body = o->getComponent<Rigidbody>(); body && body->isActiveAndEnabled()) return body;
    return nullptr;
}

void Collider::onActivated() {
    if (physics_) return;
    if (auto* physics = world().service<PhysicsWorld>()) physics->add(*this);
}

void Collider::onDeactivated() {
    if (!physics_) return;
    World& w = world();
    // A world being torn down has its own way of removal.
    if (w.tearingDown())
        physics_->removeInTeardown(*this, w);
    else
        physics_->remove(*this);
}

void Collider::onDestroyed() {
    if (physics_) physics_->remove(*this);
}

}  // namespace bd
