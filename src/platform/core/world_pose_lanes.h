#pragma once
// Four world poses written at once, a lane each, as a batch of flying bodies keeps them, and
// what the batch keeps of each transform between its writes (a memento): its world scale and
// its change count after the last write. A transform whose count is still that one has had
// nothing happen to it since, so a lane whose last write had nothing else to do (a parent
// that turns and scales alike, no watcher, no child) is written straight away, without
// looking at its parent, its watchers or its scale again. The batch looks at the counts
// first, once for all its lanes (it must read a moved pose again before it moves it), and
// takes the lanes of the moved ones out of `plain`.
#include <cassert>
#include <cstdint>

#include "platform/core/transform.h"
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace bd {

struct WorldPoseLanes {
    alignas(16) float x[4], y[4], z[4];
    alignas(16) float qx[4], qy[4], qz[4], qw[4];
    alignas(16) float sx[4], sy[4], sz[4];
    // After the last write; one that does not hold, where the pose went through the local
    // values, so that the batch reads it again.
    alignas(16) std::uint32_t changes[4];
    unsigned plain = 0;  // the lanes written straight away: their counts are as kept
};

// Inline: it runs for every flying piece each step, and the call would cost a good part of it.
inline void Transform::setWorldPoses(Transform* const* transforms, unsigned lanes, WorldPoseLanes& poses) {
#if defined(__SSE2__)
    unsigned built = lanes & poses.plain;
#if !defined(NDEBUG)
    for (unsigned k = 0; k < 4; ++k) assert(!(built >> k & 1u) || transforms[k]->changes_ == poses.changes[k]);
#endif
    // The others in lane order, as one write after another: their news goes out first.
    if (built != lanes)
        for (unsigned k = 0; k < 4; ++k)
            if ((lanes & ~built) >> k & 1u && transforms[k]->beginPlainPose(poses, k)) built |= 1u << k;
    if (built == 0) return;
    // The entries of placeTurned, a lane per transform: the same products and sums.
    const __m128 one = _mm_set1_ps(1.0f);
    const __m128 x = _mm_load_ps(poses.qx), y = _mm_load_ps(poses.qy);
    const __m128 z = _mm_load_ps(poses.qz), w = _mm_load_ps(poses.qw);
    const __m128 scaleX = _mm_load_ps(poses.sx), scaleY = _mm_load_ps(poses.sy), scaleZ = _mm_load_ps(poses.sz);
    auto twice = [](__m128 a) { return _mm_add_ps(a, a); };
    auto sum = [](__m128 a, __m128 b, __m128 c, __m128 d) { return _mm_add_ps(_mm_mul_ps(a, b), _mm_mul_ps(c, d)); };
    auto difference = [](__m128 a, __m128 b, __m128 c, __m128 d) {
        return _mm_sub_ps(_mm_mul_ps(a, b), _mm_mul_ps(c, d));
    };
    __m128 c0x = _mm_mul_ps(_mm_sub_ps(one, twice(sum(y, y, z, z))), scaleX);
    __m128 c0y = _mm_mul_ps(twice(sum(x, y, w, z)), scaleX);
    __m128 c0z = _mm_mul_ps(twice(difference(x, z, w, y)), scaleX);
    __m128 c1x = _mm_mul_ps(twice(difference(x, y, w, z)), scaleY);
    __m128 c1y = _mm_mul_ps(_mm_sub_ps(one, twice(sum(x, x, z, z))), scaleY);
    __m128 c1z = _mm_mul_ps(twice(sum(y, z, w, x)), scaleY);
    __m128 c2x = _mm_mul_ps(twice(sum(x, z, w, y)), scaleZ);
    __m128 c2y = _mm_mul_ps(twice(difference(y, z, w, x)), scaleZ);
    __m128 c2z = _mm_mul_ps(_mm_sub_ps(one, twice(sum(x, x, y, y))), scaleZ);
    __m128 c0w = _mm_setzero_ps(), c1w = _mm_setzero_ps(), c2w = _mm_setzero_ps();
    __m128 px = _mm_load_ps(poses.x), py = _mm_load_ps(poses.y), pz = _mm_load_ps(poses.z), pw = one;
    __m128 qx = x, qy = y, qz = z, qw = w;
    // A lane per transform becomes a column per transform.
    _MM_TRANSPOSE4_PS(c0x, c0y, c0z, c0w);
    _MM_TRANSPOSE4_PS(c1x, c1y, c1z, c1w);
    _MM_TRANSPOSE4_PS(c2x, c2y, c2z, c2w);
    _MM_TRANSPOSE4_PS(px, py, pz, pw);
    _MM_TRANSPOSE4_PS(qx, qy, qz, qw);
    const __m128 column0[4] = {c0x, c0y, c0z, c0w};
    const __m128 column1[4] = {c1x, c1y, c1z, c1w};
    const __m128 column2[4] = {c2x, c2y, c2z, c2w};
    const __m128 column3[4] = {px, py, pz, pw};
    const __m128 turn[4] = {qx, qy, qz, qw};  // x, y, z, w: as glm lays a quaternion out
    static_assert(sizeof(glm::quat) == 4 * sizeof(float));
    for (unsigned k = 0; k < 4; ++k) {
        if (!(built >> k & 1u)) continue;
        Transform& t = *transforms[k];
        _mm_storeu_ps(&t.world_[0][0], column0[k]);
        _mm_storeu_ps(&t.world_[1][0], column1[k]);
        _mm_storeu_ps(&t.world_[2][0], column2[k]);
        _mm_storeu_ps(&t.world_[3][0], column3[k]);
        _mm_storeu_ps(&t.worldRotation_.x, turn[k]);
        t.finishWorldPose();
        poses.changes[k] = t.changes_;
    }
#else
    for (unsigned k = 0; k < 4; ++k) {
        if (!(lanes >> k & 1u)) continue;
        Transform& t = *transforms[k];
        t.setWorldPose({poses.x[k], poses.y[k], poses.z[k]}, {poses.qw[k], poses.qx[k], poses.qy[k], poses.qz[k]});
        poses.changes[k] = t.dirty_ ? t.changes_ - 1 : t.changes_;
    }
#endif
}

}  // namespace bd
