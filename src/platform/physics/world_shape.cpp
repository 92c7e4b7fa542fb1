/*
 * Builds the three kinds of placed shape and answers questions about them by kind. Each factory
 * fills only the fields its kind uses and leaves the rest at their defaults, so the memberwise
 * comparison of two shapes is not disturbed by leftovers.
 */
#include "platform/physics/world_shape.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

namespace bd {

WorldShape WorldShape::sphere(const glm::vec3& center, float radius) {
    WorldShape s;
    s.kind = Kind::sphere;
    s.center = center;
    s.radius = radius;
    return s;
}

WorldShape WorldShape::capsule(const glm::vec3& center, const glm::vec3& axis, float halfSegment, float radius) {
    WorldShape s;
    s.kind = Kind::capsule;
    s.center = center;
    s.axis = axis;
    s.halfSegment = halfSegment;
    s.radius = radius;
    return s;
}

WorldShape WorldShape::box(const glm::vec3& center, const glm::quat& rotation, const glm::vec3& halfExtents) {
    WorldShape s;
    s.kind = Kind::box;
    s.center = center;
    s.rotation = rotation;
    s.halfExtents = halfExtents;
    return s;
}

Aabb WorldShape::bounds() const {
    switch (kind) {
        case Kind::sphere: return {center - glm::vec3(radius), center + glm::vec3(radius)};
        case Kind::capsule: {
            // The cap centres lie axis * halfSegment away and the radius is added on every side:
            // an upright capsule with halfSegment 1 and radius 0.5 reaches (0.5, 1.5, 0.5).
            const glm::vec3 reach = glm::abs(axis) * halfSegment + glm::vec3(radius);
            return {center - reach, center + reach};
        }
        case Kind::box: {
            if (rotation == glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) return {center - halfExtents, center + halfExtents};
            const glm::mat3 r = glm::mat3_cast(rotation);
            glm::vec3 reach{0.0f};
            // The columns of r are the box's own axes in the world. A cube of half extents 0.5
            // turned 45 degrees about y reaches about 0.707 on x and z.
            for (int i = 0; i < 3; ++i) reach += glm::abs(r[i]) * halfExtents[i];
            return {center - reach, center + reach};
        }
    }
    return {center, center};
}

float WorldShape::thinnest() const {
    if (kind == Kind::box) return 2.0f * std::min({halfExtents.x, halfExtents.y, halfExtents.z});
    return 2.0f * radius;
}

WorldShape WorldShape::movedBy(const glm::vec3& offset) const {
    WorldShape s = *this;
    s.center += offset;
    return s;
}

}  // namespace bd
