/*
 * Keeps a capsule in the object's frame and places it as a centre, a direction, half the length
 * between the cap centres, and a radius. Negative sizes become 0, and each setter reports through
 * shapeChanged().
 */
#include "platform/physics/capsule_collider.h"

#include <algorithm>
#include <glm/common.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/transform.h"

namespace bd {

CapsuleCollider::CapsuleCollider(float radius, float height, Axis axis, const glm::vec3& center)
    : center_(center), radius_(std::max(0.0f, radius)), height_(std::max(0.0f, height)), axis_(axis) {}

void CapsuleCollider::setCenter(const glm::vec3& center) {
    center_ = center;
    shapeChanged();
}

void CapsuleCollider::setRadius(float radius) {
    radius_ = std::max(0.0f, radius);
    shapeChanged();
}

void CapsuleCollider::setHeight(float height) {
    height_ = std::max(0.0f, height);
    shapeChanged();
}

void CapsuleCollider::setAxis(Axis axis) {
    axis_ = axis;
    shapeChanged();
}

WorldShape CapsuleCollider::placeShape() const {
    const Transform& t = transform();
    const glm::vec3 s = glm::abs(t.lossyScale());
    // The axis doubles as a vector index; the other two follow modulo 3, so y (1) gives z (2) and
    // x (0).
    const int along = static_cast<int>(axis_);
    // The radius follows the larger of the two scales across the axis.
    const float across = std::max(s[(along + 1) % 3], s[(along + 2) % 3]);
    const float radius = radius_ * across;
    const float halfLength = 0.5f * height_ * s[along];
    glm::vec3 local{0.0f};
    local[along] = 1.0f;
    // Radius 0.5 and height 2 along y under scale (1, 2, 3) give radius 1.5 and half length 2,
    // leaving 0.5; a height below the two caps leaves 0, a sphere.
    return WorldShape::capsule(t.transformPoint(center_), t.rotation() * local, std::max(0.0f, halfLength - radius),
                               radius);
}

}  // namespace bd
