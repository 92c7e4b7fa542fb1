#pragma once
// The six planes of a view laid out across SIMD lanes, for holding many boxes against all of
// them at once: the flying pieces are tested every frame. The same verdict as Camera::inside,
// bit for bit: each plane's sum runs over the same corner in the same order.
#include <glm/vec3.hpp>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/render/camera.h"

namespace bd {

class ViewPlanes {
public:
    explicit ViewPlanes(const Camera::Frustum& frustum);

    // Whether the box lies at least partly inside the view.
    bool holds(const glm::vec3& min, const glm::vec3& max) const;
#if defined(__SSE2__)
    // Four boxes at once, their corners across the lanes (lane k of low[0] is box k's min.x):
    // bit k is set where box k lies at least partly inside. The sums of holds, lane by lane.
    unsigned holdsFour(const __m128 low[3], const __m128 high[3]) const;
#endif

private:
    // Lanes 0-5 are the planes; 6 and 7 a plane nothing lies behind.
    alignas(16) float x_[8], y_[8], z_[8], w_[8];
    // All ones where the plane's normal points up the axis: the box's far corner there is max.
    alignas(16) float upX_[8], upY_[8], upZ_[8];
    // Per plane, its x, y, z and w in every lane, and whether its normal points up each axis.
    alignas(16) float splat_[6][4][4];
    bool up_[6][3];
};

#if defined(__SSE2__)
// Inline: it runs once per moving renderer and view each frame.
inline bool ViewPlanes::holds(const glm::vec3& min, const glm::vec3& max) const {
    const __m128 loX = _mm_set1_ps(min.x), hiX = _mm_set1_ps(max.x);
    const __m128 loY = _mm_set1_ps(min.y), hiY = _mm_set1_ps(max.y);
    const __m128 loZ = _mm_set1_ps(min.z), hiZ = _mm_set1_ps(max.z);
    auto pick = [](const float* up, __m128 lo, __m128 hi) {
        const __m128 m = _mm_load_ps(up);
        return _mm_or_ps(_mm_and_ps(m, hi), _mm_andnot_ps(m, lo));
    };
    auto behind = [&](int at) {
        const __m128 sum =
            _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_load_ps(x_ + at), pick(upX_ + at, loX, hiX)),
                                             _mm_mul_ps(_mm_load_ps(y_ + at), pick(upY_ + at, loY, hiY))),
                                  _mm_mul_ps(_mm_load_ps(z_ + at), pick(upZ_ + at, loZ, hiZ))),
                       _mm_load_ps(w_ + at));
        return _mm_movemask_ps(_mm_cmplt_ps(sum, _mm_setzero_ps()));
    };
    return (behind(0) | behind(4)) == 0;
}

inline unsigned ViewPlanes::holdsFour(const __m128 low[3], const __m128 high[3]) const {
    int behind = 0;
    for (int p = 0; p < 6; ++p) {
        const float(*at)[4] = splat_[p];
        const __m128 sum =
            _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_load_ps(at[0]), up_[p][0] ? high[0] : low[0]),
                                             _mm_mul_ps(_mm_load_ps(at[1]), up_[p][1] ? high[1] : low[1])),
                                  _mm_mul_ps(_mm_load_ps(at[2]), up_[p][2] ? high[2] : low[2])),
                       _mm_load_ps(at[3]));
        behind |= _mm_movemask_ps(_mm_cmplt_ps(sum, _mm_setzero_ps()));
    }
    return ~static_cast<unsigned>(behind) & 0xfu;
}
#endif

}  // namespace bd
