#pragma once
// The six planes of a view laid out across SIMD lanes, for holding many boxes against all of
// them at once: the flying pieces are tested every frame. The same verdict as Camera::inside,
// bit for bit: each plane's sum runs over the same corner in the same order.
#include <glm/vec3.hpp>

#include "platform/render/camera.h"

namespace bd {

class ViewPlanes {
public:
    explicit ViewPlanes(const Camera::Frustum& frustum);

    // Whether the box lies at least partly inside the view.
    bool holds(const glm::vec3& min, const glm::vec3& max) const;

private:
    // Lanes 0-5 are the planes; 6 and 7 a plane nothing lies behind.
    alignas(16) float x_[8], y_[8], z_[8], w_[8];
    // All ones where the plane's normal points up the axis: the box's far corner there is max.
    alignas(16) float upX_[8], upY_[8], upZ_[8];
};

}  // namespace bd
