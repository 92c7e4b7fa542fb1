/*
 * Plain result of a ray query, with null pointers and zero values until it is filled in.
 */
#pragma once
#include <glm/vec3.hpp>

namespace bd {

class Collider;
class Rigidbody;

struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

}  // namespace bd
