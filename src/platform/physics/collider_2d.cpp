/*
 * Holds the settings of a 2D collider and ties it to the 2D world, which it reaches through the
 * PhysicsWorld service. Trigger, friction and bounciness are passed on at once while in physics;
 * offset and density only set dirty_, as a new size does.
 */
#include "platform/physics/collider_2d.h"

#include <algorithm>

#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody_2d.h"

namespace bd {

void Collider2D::setTrigger(bool trigger) {
    isTrigger_ = trigger;
    if (physics_) physics_->settingsChanged(*this);
}

void Collider2D::setOffset(const glm::vec2& offset) {
    offset_ = offset;
    dirty_ = true;
}

void Collider2D::setFriction(float friction) {
    friction_ = std::max(0.0f, friction);
    if (physics_) physics_->settingsChanged(*this);
}

void Collider2D::setBounciness(float bounciness) {
    // Kept within 0 to 1: 1.5 is stored as 1.
    bounciness_ = std::clamp(bounciness, 0.0f, 1.0f);
    if (physics_) physics_->settingsChanged(*this);
}

void Collider2D::setDensity(float density) {
    density_ = std::max(0.0f, density);
    dirty_ = true;
}

int Collider2D::layer() const { return sceneObject().layer(); }

Rigidbody2D* Collider2D::attachedRigidbody() const {
    if (physics_) return physics_->bodyFor(*this);
    // Starts at the collider's own object and climbs, passing over bodies that are switched off.
    for (SceneObject* o = &sceneObject(); o; o = o->parent())
        if (auto* body = o->getComponent<Rigidbody2D>(); body && body->isActiveAndEnabled()) return body;
    return nullptr;
}

void Collider2D::onActivated() {
    // Already in physics: adding it again would enter it twice.
    if (physics_) return;
    if (auto* physics = world().service<PhysicsWorld>()) physics->world2D().add(*this);
}

void Collider2D::onDeactivated() {
    if (physics_) physics_->remove(*this);
}

void Collider2D::onDestroyed() {
    if (physics_) physics_->remove(*this);
}

}  // namespace bd
