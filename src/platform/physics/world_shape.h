#pragma once
// A collider's shape placed in the world: a sphere, a capsule (a segment with a radius) or an
// oriented box. Scale is already applied.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/physics/aabb.h"

namespace bd {

struct WorldShape {
    enum class Kind { sphere, capsule, box };

    Kind kind = Kind::sphere;
    glm::vec3 center{0.0f};
    float radius = 0.0f;                         // sphere, capsule
    glm::vec3 axis{0.0f, 1.0f, 0.0f};            // capsule: unit direction of the segment
    float halfSegment = 0.0f;                    // capsule: half the length between the cap centres
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // box
    glm::vec3 halfExtents{0.0f};                 // box

    static WorldShape sphere(const glm::vec3& center, float radius);
    static WorldShape capsule(const glm::vec3& center, const glm::vec3& axis, float halfSegment, float radius);
    static WorldShape box(const glm::vec3& center, const glm::quat& rotation, const glm::vec3& halfExtents);

    Aabb bounds() const;
    // The smallest width of the shape in any direction: how far it may move in one go without
    // skipping over anything as thin as itself.
    float thinnest() const;
    WorldShape movedBy(const glm::vec3& offset) const;
    glm::vec3 segmentStart() const { return center - axis * halfSegment; }
    glm::vec3 segmentEnd() const { return center + axis * halfSegment; }

    bool operator==(const WorldShape&) const = default;
};

}  // namespace bd
