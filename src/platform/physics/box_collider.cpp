/*
 * Keeps a box in the object's frame and places it in the world when asked. Each setter ends in
 * shapeChanged(), which lets the physics world know.
 */
#include "platform/physics/box_collider.h"

#include <glm/common.hpp>

#include "platform/core/transform.h"

namespace bd {

BoxCollider::BoxCollider(const glm::vec3& size, const glm::vec3& center) : center_(center), size_(glm::abs(size)) {}

void BoxCollider::setCenter(const glm::vec3& center) {
    center_ = center;
    shapeChanged();
}

void BoxCollider::setSize(const glm::vec3& size) {
    size_ = glm::abs(size);
    shapeChanged();
}

WorldShape BoxCollider::placeShape() const {
    const Transform& t = transform();
    // Half edges: size 2 under scale -3 gives 0.5 * 2 * 3 = 3.
    return WorldShape::box(t.transformPoint(center_), t.rotation(), 0.5f * size_ * glm::abs(t.lossyScale()));
}

}  // namespace bd
