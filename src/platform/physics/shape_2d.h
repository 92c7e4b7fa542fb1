#pragma once
// The outline a 2D collider gives the 2D world, before its object's scale.
#include <glm/vec2.hpp>

namespace bd {

struct Shape2D {
    enum class Kind { box, circle };
    Kind kind = Kind::box;
    glm::vec2 size{1.0f};  // a box's full edge lengths
    float radius = 0.5f;   // a circle's
};

}  // namespace bd
