#include "platform/physics/box_collider_2d.h"

#include <algorithm>
#include <box2d/box2d.h>
#include <glm/common.hpp>

namespace bd {
namespace {
// Box2D cannot make a polygon thinner than its own tolerance.
constexpr float minHalfExtent = 0.005f;
}

BoxCollider2D::BoxCollider2D(const glm::vec2& size) : size_(glm::abs(size)) {}

void BoxCollider2D::setSize(const glm::vec2& size) {
    size_ = glm::abs(size);
    shapeChanged();
}

b2Fixture* BoxCollider2D::createFixture(b2Body& body, const b2FixtureDef& def, const glm::vec2& centre, float angle,
                                        const glm::vec2& scale) const {
    const glm::vec2 half = glm::max(0.5f * size_ * scale, glm::vec2(minHalfExtent));
    b2PolygonShape shape;
    shape.SetAsBox(half.x, half.y, b2Vec2(centre.x, centre.y), angle);
    b2FixtureDef withShape = def;
    withShape.shape = &shape;
    return body.CreateFixture(&withShape);
}

}  // namespace bd
