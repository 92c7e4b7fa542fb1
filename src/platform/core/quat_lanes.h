#pragma once
// The quaternion product and normalize of glm, worked in wide lanes: glm's own products, sums
// and signs in its own order, so every bit is the same as glm's. Two layouts: one quaternion
// across the lanes (x, y, z, w, as glm lays a quaternion out), and four quaternions with a
// component in each of four wides. Every flying piece turns through these each step.
#include "platform/core/wide.h"

namespace bd {

// Four quaternions: lane k of x, y, z and w is quaternion k.
struct QuatLanes {
    Float4 x, y, z, w;
};

// glm's p * q, each lane's sum as glm writes it:
//   x = ((pw*qx + px*qw) + py*qz) - pz*qy      y = ((pw*qy + py*qw) + pz*qx) - px*qz
//   z = ((pw*qz + pz*qw) + px*qy) - py*qx      w = ((pw*qw - px*qx) - py*qy) - pz*qz
inline Float4 quatProduct(Float4 p, Float4 q) {
    // w's two middle terms go in as their negations: a + -b is a - b to the bit.
    const Float4 negativeW = Float4::setBits(0, 0, 0, 0x80000000u);
    const Float4 t1 = Float4::broadcast<3>(p) * q;
    const Float4 t2 = (Float4::shuffle<0, 1, 2, 0>(p, p) * Float4::shuffle<3, 3, 3, 0>(q, q)) ^ negativeW;
    const Float4 t3 = (Float4::shuffle<1, 2, 0, 1>(p, p) * Float4::shuffle<2, 0, 1, 1>(q, q)) ^ negativeW;
    const Float4 t4 = Float4::shuffle<2, 0, 1, 2>(p, p) * Float4::shuffle<1, 2, 0, 2>(q, q);
    return ((t1 + t2) + t3) - t4;
}

inline QuatLanes quatProduct(const QuatLanes& p, const QuatLanes& q) {
    return {((p.w * q.x + p.x * q.w) + p.y * q.z) - p.z * q.y, ((p.w * q.y + p.y * q.w) + p.z * q.x) - p.x * q.z,
            ((p.w * q.z + p.z * q.w) + p.x * q.y) - p.y * q.x, ((p.w * q.w - p.x * q.x) - p.y * q.y) - p.z * q.z};
}

// glm::normalize(r): r times 1 / sqrt((x*x + w*w) + (y*y + z*z)), as glm's dot of two
// quaternions sums; the identity for a quaternion of no length.
inline Float4 quatNormalized(Float4 r) {
    const Float4 squares = r * r;
    const Float4 pairs = squares + Float4::shuffle<3, 2, 1, 0>(squares, squares);  // xx + ww, yy + zz
    const float length = sqrt(pairs + Float4::broadcast<1>(pairs)).first();
    if (length <= 0.0f) return Float4::set(0.0f, 0.0f, 0.0f, 1.0f);
    return r * Float4::splat(1.0f / length);
}

inline QuatLanes quatNormalized(const QuatLanes& r) {
    const Float4 length = sqrt((r.x * r.x + r.w * r.w) + (r.y * r.y + r.z * r.z));
    const Float4 unit = Float4::splat(1.0f) / length;
    QuatLanes out{r.x * unit, r.y * unit, r.z * unit, r.w * unit};
    const Float4 empty = length <= Float4::zero();
    if (signs(empty) != 0) {
        const Float4 zero = Float4::zero();
        out = {select(empty, zero, out.x), select(empty, zero, out.y), select(empty, zero, out.z),
               select(empty, Float4::splat(1.0f), out.w)};
    }
    return out;
}

// glm::mat3_cast(q) of four unit quaternions, column j scaled by s[j]: m[j][i] is row i of
// column j, each entry's products and sums as glm writes them, as placeTurned (transform.cpp)
// builds one matrix; the pass over the bodies in flight builds four at a time.
struct TurnLanes {
    Float4 m[3][3];
};

inline TurnLanes turnScaled(const QuatLanes& q, Float4 sx, Float4 sy, Float4 sz) {
    const Float4 one = Float4::splat(1.0f);
    auto twice = [](Float4 a) { return a + a; };
    const Float4 x = q.x, y = q.y, z = q.z, w = q.w;
    return {{{(one - twice(y * y + z * z)) * sx, twice(x * y + w * z) * sx, twice(x * z - w * y) * sx},
             {twice(x * y - w * z) * sy, (one - twice(x * x + z * z)) * sy, twice(y * z + w * x) * sy},
             {twice(x * z + w * y) * sz, twice(y * z - w * x) * sz, (one - twice(x * x + y * y)) * sz}}};
}

}  // namespace bd
