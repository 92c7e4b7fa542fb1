#pragma once
#include <glm/vec3.hpp>

#include "platform/physics/collider.h"

namespace bd {

class CapsuleCollider : public Collider {
public:
    // The object's local axis the capsule lies along.
    enum class Axis { x = 0, y = 1, z = 2 };

    explicit CapsuleCollider(float radius = 0.5f, float height = 2.0f, Axis axis = Axis::y,
                             const glm::vec3& center = glm::vec3(0.0f));

    const glm::vec3& center() const { return center_; }
    void setCenter(const glm::vec3& center);
    float radius() const { return radius_; }
    void setRadius(float radius);
    // End to end, caps included; never shorter than the two caps.
    float height() const { return height_; }
    void setHeight(float height);
    Axis axis() const { return axis_; }
    void setAxis(Axis axis);

protected:
    WorldShape placeShape() const override;

private:
    glm::vec3 center_;
    float radius_;
    float height_;
    Axis axis_;
};

}  // namespace bd
