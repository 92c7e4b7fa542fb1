#pragma once
#include "platform/physics/collider_2d.h"

namespace bd {

class CircleCollider2D : public Collider2D {
public:
    explicit CircleCollider2D(float radius = 0.5f);

    float radius() const { return radius_; }
    void setRadius(float radius);

protected:
    // The larger of the x and y scales scales the radius.
    b2Fixture* createFixture(b2Body& body, const b2FixtureDef& def, const glm::vec2& centre, float angle,
                             const glm::vec2& scale) const override;

private:
    float radius_;
};

}  // namespace bd
