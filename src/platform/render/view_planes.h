#pragma once
// The six planes of a view laid out across wide lanes, for holding many boxes against all of
// them at once: the moving renderers and flying pieces are tested every frame. The same verdict as Camera::inside,
// bit for bit: each plane's sum runs over the same corner in the same order.
#include <glm/vec3.hpp>

#include "platform/core/wide.h"
#include "platform/render/camera.h"

namespace bd {

class ViewPlanes {
public:
    explicit ViewPlanes(const Camera::Frustum& frustum);

    // Whether the box lies at least partly inside the view.
    bool holds(const glm::vec3& min, const glm::vec3& max) const;
    // Four boxes at once, their corners across the lanes (lane k of low[0] is box k's min.x):
    // bit k is set where box k lies at least partly inside. The sums of holds, lane by lane.
    unsigned holdsFour(const Float4 low[3], const Float4 high[3]) const;

private:
    // Lanes 0-5 are the planes; 6 and 7 a plane nothing lies behind.
    alignas(16) float x_[8], y_[8], z_[8], w_[8];
    // All ones where the plane's normal points up the axis: the box's far corner there is max.
    alignas(16) float upX_[8], upY_[8], upZ_[8];
    // Per plane, its x, y, z and w in every lane, and whether its normal points up each axis.
    alignas(16) float splat_[6][4][4];
    bool up_[6][3];
};

// Inline: it runs once per moving renderer and view each frame.
inline bool ViewPlanes::holds(const glm::vec3& min, const glm::vec3& max) const {
    const Float4 loX = Float4::splat(min.x), hiX = Float4::splat(max.x);
    const Float4 loY = Float4::splat(min.y), hiY = Float4::splat(max.y);
    const Float4 loZ = Float4::splat(min.z), hiZ = Float4::splat(max.z);
    auto pick = [](const float* up, Float4 lo, Float4 hi) { return select(Float4::load(up), hi, lo); };
    auto behind = [&](int at) {
        const Float4 sum =
            ((Float4::load(x_ + at) * pick(upX_ + at, loX, hiX) + Float4::load(y_ + at) * pick(upY_ + at, loY, hiY)) +
             Float4::load(z_ + at) * pick(upZ_ + at, loZ, hiZ)) +
            Float4::load(w_ + at);
        return signs(sum < Float4::zero());
    };
    return (behind(0) | behind(4)) == 0;
}

inline unsigned ViewPlanes::holdsFour(const Float4 low[3], const Float4 high[3]) const {
    unsigned behind = 0;
    for (int p = 0; p < 6; ++p) {
        const float(*at)[4] = splat_[p];
        const Float4 sum = ((Float4::load(at[0]) * (up_[p][0] ? high[0] : low[0]) +
                             Float4::load(at[1]) * (up_[p][1] ? high[1] : low[1])) +
                            Float4::load(at[2]) * (up_[p][2] ? high[2] : low[2])) +
                           Float4::load(at[3]);
        behind |= signs(sum < Float4::zero());
    }
    return ~behind & 0xfu;
}

}  // namespace bd
