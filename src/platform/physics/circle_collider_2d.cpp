#include "platform/physics/circle_collider_2d.h"

#include <algorithm>
#include <box2d/box2d.h>

namespace bd {

CircleCollider2D::CircleCollider2D(float radius) : radius_(std::max(0.0f, radius)) {}

void CircleCollider2D::setRadius(float radius) {
    radius_ = std::max(0.0f, radius);
    shapeChanged();
}

b2Fixture* CircleCollider2D::createFixture(b2Body& body, const b2FixtureDef& def, const glm::vec2& centre,
                                           float /*angle*/, const glm::vec2& scale) const {
    b2CircleShape shape;
    shape.m_p.Set(centre.x, centre.y);
    shape.m_radius = std::max(0.001f, radius_ * std::max(scale.x, scale.y));
    b2FixtureDef withShape = def;
    withShape.shape = &shape;
    return body.CreateFixture(&withShape);
}

}  // namespace bd
