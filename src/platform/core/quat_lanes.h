#pragma once
// Quaternion sums in four SIMD lanes (x, y, z, w, as glm lays a quaternion out), with glm's
// own products, sums and signs in its own order, so every bit is the same as glm's. Every
// flying piece turns through these each step.
#if defined(__SSE2__)
#include <emmintrin.h>

namespace bd {

// glm's a * b.
inline __m128 quatProduct(__m128 p, __m128 q) {
    const __m128 negativeW = _mm_castsi128_ps(_mm_set_epi32(static_cast<int>(0x80000000u), 0, 0, 0));
    const __m128 t1 = _mm_mul_ps(_mm_shuffle_ps(p, p, _MM_SHUFFLE(3, 3, 3, 3)), q);
    const __m128 t2 = _mm_xor_ps(
        _mm_mul_ps(_mm_shuffle_ps(p, p, _MM_SHUFFLE(0, 2, 1, 0)), _mm_shuffle_ps(q, q, _MM_SHUFFLE(0, 3, 3, 3))),
        negativeW);
    const __m128 t3 = _mm_xor_ps(
        _mm_mul_ps(_mm_shuffle_ps(p, p, _MM_SHUFFLE(1, 0, 2, 1)), _mm_shuffle_ps(q, q, _MM_SHUFFLE(1, 1, 0, 2))),
        negativeW);
    const __m128 t4 =
        _mm_mul_ps(_mm_shuffle_ps(p, p, _MM_SHUFFLE(2, 1, 0, 2)), _mm_shuffle_ps(q, q, _MM_SHUFFLE(2, 0, 2, 1)));
    return _mm_sub_ps(_mm_add_ps(_mm_add_ps(t1, t2), t3), t4);
}

// glm::normalize(r): the identity for a quaternion of no length.
inline __m128 quatNormalized(__m128 r) {
    // (w*w + x*x) + (y*y + z*z), as glm's dot of two quaternions.
    const __m128 squares = _mm_mul_ps(r, r);
    const __m128 pairs = _mm_add_ps(squares, _mm_shuffle_ps(squares, squares, _MM_SHUFFLE(0, 1, 2, 3)));
    const __m128 sum = _mm_add_ss(pairs, _mm_shuffle_ps(pairs, pairs, _MM_SHUFFLE(1, 1, 1, 1)));
    const float length = _mm_cvtss_f32(_mm_sqrt_ss(sum));
    if (length <= 0.0f) return _mm_set_ps(1.0f, 0.0f, 0.0f, 0.0f);
    return _mm_mul_ps(r, _mm_set1_ps(1.0f / length));
}

}  // namespace bd
#endif
