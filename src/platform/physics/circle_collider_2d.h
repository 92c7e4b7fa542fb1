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
    Shape2D shape() const override;

private:
    float radius_;
};

}  // namespace bd
