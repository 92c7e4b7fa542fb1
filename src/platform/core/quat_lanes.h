#pragma once
// Quaternion sums written once for one number or for four lanes of them (Float4): glm's own
// products, sums and signs in its own order, so every bit is the same as glm's, whichever.
// Transforms turn one quaternion at a time through these, the bodies in flight four.
#include <type_traits>

#include "platform/core/wide.h"

namespace bd {

template <class T>
struct QuatOf {
    T x, y, z, w;  // as glm lays a quaternion out
};
using QuatLanes = QuatOf<Float4>;

// glm's p * q.
template <class T>
inline QuatOf<T> quatProduct(const QuatOf<T>& p, const QuatOf<T>& q) {
    return {((p.w * q.x + p.x * q.w) + p.y * q.z) - p.z * q.y, ((p.w * q.y + p.y * q.w) + p.z * q.x) - p.x * q.z,
            ((p.w * q.z + p.z * q.w) + p.x * q.y) - p.y * q.x, ((p.w * q.w - p.x * q.x) - p.y * q.y) - p.z * q.z};
}

// glm::normalize(r): r / sqrt((x*x + w*w) + (y*y + z*z)), as glm's dot of two quaternions
// sums it, and the identity for a quaternion of no length.
template <class T>
inline QuatOf<T> quatNormalized(const QuatOf<T>& r) {
    using std::sqrt;
    const T size = sqrt((r.x * r.x + r.w * r.w) + (r.y * r.y + r.z * r.z));
    if constexpr (std::is_same_v<T, float>) {
        if (size <= 0.0f) return {0.0f, 0.0f, 0.0f, 1.0f};
        const float unit = 1.0f / size;
        return {r.x * unit, r.y * unit, r.z * unit, r.w * unit};
    } else {
        const T unit = T::splat(1.0f) / size;
        QuatOf<T> out{r.x * unit, r.y * unit, r.z * unit, r.w * unit};
        const T empty = size <= T::zero();
        if (signs(empty) != 0) {
            out.x = select(empty, T::zero(), out.x), out.y = select(empty, T::zero(), out.y);
            out.z = select(empty, T::zero(), out.z), out.w = select(empty, T::splat(1.0f), out.w);
        }
        return out;
    }
}

// glm::mat3_cast(q) for unit q, column j scaled by s[j]: m[j][i] is row i of column j, each
// entry's products and sums as glm writes them. A transform's matrix is built from one; the
// pass over the bodies in flight builds four at a time.
template <class T>
struct TurnOf {
    T m[3][3];
};

template <class T>
inline TurnOf<T> turnScaled(const QuatOf<T>& q, const T& sx, const T& sy, const T& sz) {
    T one;
    if constexpr (std::is_same_v<T, float>)
        one = 1.0f;
    else
        one = T::splat(1.0f);
    auto twice = [](const T& a) { return a + a; };
    const T x = q.x, y = q.y, z = q.z, w = q.w;
    return {{{(one - twice(y * y + z * z)) * sx, twice(x * y + w * z) * sx, twice(x * z - w * y) * sx},
             {twice(x * y - w * z) * sy, (one - twice(x * x + z * z)) * sy, twice(y * z + w * x) * sy},
             {twice(x * z + w * y) * sz, twice(y * z - w * x) * sz, (one - twice(x * x + y * y)) * sz}}};
}

}  // namespace bd
