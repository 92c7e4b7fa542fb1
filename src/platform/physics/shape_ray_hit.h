#pragma once
// Where a ray first meets one placed shape.
#include <optional>

#include <glm/vec3.hpp>

#include "platform/physics/world_shape.h"

namespace bd {

struct ShapeRayHit {
    float distance = 0.0f;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};

    // direction must be unit length. A ray that starts inside the shape hits at distance 0.
    static std::optional<ShapeRayHit> cast(const WorldShape& shape, const glm::vec3& origin, const glm::vec3& direction,
                                           float maxDistance);
};

}  // namespace bd
