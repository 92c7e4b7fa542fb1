#pragma once
#include <glm/vec3.hpp>

#include "platform/physics/collider.h"

namespace bd {

class SphereCollider : public Collider {
public:
    explicit SphereCollider(float radius = 0.5f, const glm::vec3& center = glm::vec3(0.0f));

    const glm::vec3& center() const { return center_; }
    void setCenter(const glm::vec3& center);
    float radius() const { return radius_; }
    void setRadius(float radius);

protected:
    // The largest axis of the lossy scale scales the radius, so the sphere stays round.
    WorldShape placeShape() const override;

private:
    glm::vec3 center_;
    float radius_;
};

}  // namespace bd
