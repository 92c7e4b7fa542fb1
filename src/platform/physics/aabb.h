#pragma once
// An axis-aligned box in world space: what the broad phase sorts colliders by.
#include <glm/common.hpp>
#include <glm/vec3.hpp>

namespace bd {

struct Aabb {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};

    bool overlaps(const Aabb& other) const {
        return min.x <= other.max.x && other.min.x <= max.x && min.y <= other.max.y && other.min.y <= max.y &&
               min.z <= other.max.z && other.min.z <= max.z;
    }
    Aabb merged(const Aabb& other) const { return {glm::min(min, other.min), glm::max(max, other.max)}; }
    Aabb translated(const glm::vec3& offset) const { return {min + offset, max + offset}; }
};

}  // namespace bd
