/*
 * Describes a circle to the 2D world; a negative radius becomes 0, and a new one marks the
 * collider dirty.
 */
#include "platform/physics/circle_collider_2d.h"

#include <algorithm>

namespace bd {

CircleCollider2D::CircleCollider2D(float radius) : radius_(std::max(0.0f, radius)) {}

void CircleCollider2D::setRadius(float radius) {
    radius_ = std::max(0.0f, radius);
    shapeChanged();
}

Shape2D CircleCollider2D::shape() const { return {Shape2D::Kind::circle, glm::vec2(0.0f), radius_}; }

}  // namespace bd
