#pragma once
// The narrow phase: whether two placed shapes overlap, and where.
#include <optional>

#include <glm/vec3.hpp>

#include "platform/physics/world_shape.h"

namespace bd {

struct ShapeContact {
    glm::vec3 point{0.0f};   // a point inside the overlap
    glm::vec3 normal{0.0f};  // unit, from the first shape towards the second
    float depth = 0.0f;      // how far the second must move along the normal to come free

    // Touching shapes count as overlapping.
    static std::optional<ShapeContact> between(const WorldShape& a, const WorldShape& b);
};

}  // namespace bd
