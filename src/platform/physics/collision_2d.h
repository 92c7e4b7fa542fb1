#pragma once
// A 2D solid contact as one side sees it: everything is about the other side.
#include <glm/vec2.hpp>

#include "platform/core/scene_object.h"

namespace bd {

class Collider2D;
class Rigidbody2D;

struct Collision2D {
    Collider2D* collider = nullptr;      // the other collider
    Rigidbody2D* rigidbody = nullptr;    // its body; null for a collider without one
    SceneObject* sceneObject = nullptr;  // the other collider's object
    Collider2D* thisCollider = nullptr;  // our own collider in the contact
    glm::vec2 point{0.0f};
    glm::vec2 normal{0.0f};            // unit, from the other collider towards ours
    glm::vec2 relativeVelocity{0.0f};  // our velocity minus the other's

    int layer() const { return sceneObject->layer(); }
    Transform& transform() const { return sceneObject->transform(); }
};

}  // namespace bd
