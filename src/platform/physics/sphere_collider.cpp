/*
 * Keeps a sphere in its owner's local space and places it in the world on request; both setters
 * end in shapeChanged().
 */
#include "platform/physics/sphere_collider.h"

#include <algorithm>
#include <glm/common.hpp>

#include "platform/core/transform.h"

namespace bd {

SphereCollider::SphereCollider(float radius, const glm::vec3& center)
    : center_(center), radius_(std::max(0.0f, radius)) {}

void SphereCollider::setCenter(const glm::vec3& center) {
    center_ = center;
    shapeChanged();
}

void SphereCollider::setRadius(float radius) {
    radius_ = std::max(0.0f, radius);
    shapeChanged();
}

WorldShape SphereCollider::placeShape() const {
    const Transform& t = transform();
    const glm::vec3 s = glm::abs(t.lossyScale());
    // With radius 0.5, scale (1, -3, 2) gives 1.5: abs keeps a mirrored axis from losing out.
    return WorldShape::sphere(t.transformPoint(center_), radius_ * std::max({s.x, s.y, s.z}));
}

}  // namespace bd
