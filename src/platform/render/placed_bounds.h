#pragma once
// World bounds of a mesh placed by a matrix, inline: the visibility system asks it for every
// moving renderer each frame.
#include <cmath>
#include <glm/glm.hpp>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/render/mesh.h"

namespace bd {

#if defined(__SSE2__)
// The corners in lanes x, y, z (the fourth lane is the matrix's w row, of no use): what the
// pass over the flying pieces holds against the views, four pieces at a time.
inline void placedBoundsLanes(const glm::mat4& m, const Mesh& mesh, __m128& low, __m128& high) {
    const glm::vec3 h = mesh.size * 0.5f;
    // A whole column at a time. The sums run in the order of the matrix product for the centre
    // and of the row-by-row walk below for the extents, so every bit comes out as there.
    const __m128 m0 = _mm_loadu_ps(&m[0][0]), m1 = _mm_loadu_ps(&m[1][0]);
    const __m128 m2 = _mm_loadu_ps(&m[2][0]), m3 = _mm_loadu_ps(&m[3][0]);
    const __m128 c =
        _mm_add_ps(_mm_add_ps(_mm_mul_ps(m0, _mm_set1_ps(mesh.center.x)), _mm_mul_ps(m1, _mm_set1_ps(mesh.center.y))),
                   _mm_add_ps(_mm_mul_ps(m2, _mm_set1_ps(mesh.center.z)), m3));
    const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
    __m128 e = _mm_add_ps(_mm_setzero_ps(), _mm_mul_ps(_mm_and_ps(m0, magnitude), _mm_set1_ps(h.x)));
    e = _mm_add_ps(e, _mm_mul_ps(_mm_and_ps(m1, magnitude), _mm_set1_ps(h.y)));
    e = _mm_add_ps(e, _mm_mul_ps(_mm_and_ps(m2, magnitude), _mm_set1_ps(h.z)));
    low = _mm_sub_ps(c, e);
    high = _mm_add_ps(c, e);
}
#endif

inline void placedBounds(const glm::mat4& m, const Mesh& mesh, glm::vec3& min, glm::vec3& max) {
    // Transform the box's centre and its half extents by the absolute matrix: exact for the
    // box, a tight enough cover for the rounder meshes.
#if defined(__SSE2__)
    __m128 low, high;
    placedBoundsLanes(m, mesh, low, high);
    alignas(16) float lo[4], hi[4];
    _mm_store_ps(lo, low);
    _mm_store_ps(hi, high);
    min = glm::vec3(lo[0], lo[1], lo[2]);
    max = glm::vec3(hi[0], hi[1], hi[2]);
#else
    const glm::vec3 h = mesh.size * 0.5f;
    const glm::vec3 c = glm::vec3(m * glm::vec4(mesh.center, 1.0f));
    glm::vec3 e{0.0f};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) e[row] += std::abs(m[col][row]) * h[col];
    min = c - e;
    max = c + e;
#endif
}

}  // namespace bd
