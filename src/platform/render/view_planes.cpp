#include "platform/render/view_planes.h"

#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace bd {
namespace {
float laneMask(bool on) {
    const std::uint32_t bits = on ? 0xffffffffu : 0u;
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}
}  // namespace

ViewPlanes::ViewPlanes(const Camera::Frustum& frustum) {
    for (int i = 0; i < 8; ++i) {
        const glm::vec4 p = i < 6 ? frustum[i] : glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
        x_[i] = p.x;
        y_[i] = p.y;
        z_[i] = p.z;
        w_[i] = p.w;
        upX_[i] = laneMask(p.x >= 0);
        upY_[i] = laneMask(p.y >= 0);
        upZ_[i] = laneMask(p.z >= 0);
    }
}

#if defined(__SSE2__)
bool ViewPlanes::holds(const glm::vec3& min, const glm::vec3& max) const {
    const __m128 loX = _mm_set1_ps(min.x), hiX = _mm_set1_ps(max.x);
    const __m128 loY = _mm_set1_ps(min.y), hiY = _mm_set1_ps(max.y);
    const __m128 loZ = _mm_set1_ps(min.z), hiZ = _mm_set1_ps(max.z);
    auto pick = [](const float* up, __m128 lo, __m128 hi) {
        const __m128 m = _mm_load_ps(up);
        return _mm_or_ps(_mm_and_ps(m, hi), _mm_andnot_ps(m, lo));
    };
    auto behind = [&](int at) {
        const __m128 sum = _mm_add_ps(
            _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_load_ps(x_ + at), pick(upX_ + at, loX, hiX)),
                                  _mm_mul_ps(_mm_load_ps(y_ + at), pick(upY_ + at, loY, hiY))),
                       _mm_mul_ps(_mm_load_ps(z_ + at), pick(upZ_ + at, loZ, hiZ))),
            _mm_load_ps(w_ + at));
        return _mm_movemask_ps(_mm_cmplt_ps(sum, _mm_setzero_ps()));
    };
    return (behind(0) | behind(4)) == 0;
}
#else
bool ViewPlanes::holds(const glm::vec3& min, const glm::vec3& max) const {
    Camera::Frustum f;
    for (int i = 0; i < 6; ++i) f[i] = glm::vec4(x_[i], y_[i], z_[i], w_[i]);
    return Camera::inside(f, min, max);
}
#endif

}  // namespace bd
