/*
 * Describes a box to the 2D world; negative edge lengths turn positive, and a new size marks the
 * collider dirty.
 */
#include "platform/physics/box_collider_2d.h"

#include <glm/common.hpp>

namespace bd {

BoxCollider2D::BoxCollider2D(const glm::vec2& size) : size_(glm::abs(size)) {}

void BoxCollider2D::setSize(const glm::vec2& size) {
    size_ = glm::abs(size);
    shapeChanged();
}

Shape2D BoxCollider2D::shape() const { return {Shape2D::Kind::box, size_, 0.0f}; }

}  // namespace bd
