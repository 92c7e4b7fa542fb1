#pragma once
// A solid contact as one side sees it: everything is about the other side.
#include <glm/vec3.hpp>

#include "platform/core/scene_object.h"

namespace bd {

class Collider;
class Rigidbody;

struct Collision {
    Collider* collider = nullptr;        // the other collider
    Rigidbody* rigidbody = nullptr;      // the body it moves with; null when it is static
    SceneObject* sceneObject = nullptr;  // the other collider's object
    Collider* thisCollider = nullptr;    // our own collider in the contact
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};            // unit, from the other collider towards ours
    glm::vec3 relativeVelocity{0.0f};  // our velocity minus the other's

    int layer() const { return sceneObject->layer(); }
    Transform& transform() const { return sceneObject->transform(); }
};

}  // namespace bd
