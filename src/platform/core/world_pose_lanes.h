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
#include "platform/core/wide.h"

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
    const Float4 one = Float4::splat(1.0f);
    const Float4 x = Float4::load(poses.qx), y = Float4::load(poses.qy);
    const Float4 z = Float4::load(poses.qz), w = Float4::load(poses.qw);
    const Float4 scaleX = Float4::load(poses.sx), scaleY = Float4::load(poses.sy), scaleZ = Float4::load(poses.sz);
    auto twice = [](Float4 a) { return a + a; };
    auto sum = [](Float4 a, Float4 b, Float4 c, Float4 d) { return a * b + c * d; };
    auto difference = [](Float4 a, Float4 b, Float4 c, Float4 d) { return a * b - c * d; };
    Float4 c0x = (one - twice(sum(y, y, z, z))) * scaleX;
    Float4 c0y = twice(sum(x, y, w, z)) * scaleX;
    Float4 c0z = twice(difference(x, z, w, y)) * scaleX;
    Float4 c1x = twice(difference(x, y, w, z)) * scaleY;
    Float4 c1y = (one - twice(sum(x, x, z, z))) * scaleY;
    Float4 c1z = twice(sum(y, z, w, x)) * scaleY;
    Float4 c2x = twice(sum(x, z, w, y)) * scaleZ;
    Float4 c2y = twice(difference(y, z, w, x)) * scaleZ;
    Float4 c2z = (one - twice(sum(x, x, y, y))) * scaleZ;
    Float4 c0w = Float4::zero(), c1w = Float4::zero(), c2w = Float4::zero();
    Float4 px = Float4::load(poses.x), py = Float4::load(poses.y), pz = Float4::load(poses.z), pw = one;
    Float4 qx = x, qy = y, qz = z, qw = w;
    // A lane per transform becomes a column per transform.
    transpose(c0x, c0y, c0z, c0w);
    transpose(c1x, c1y, c1z, c1w);
    transpose(c2x, c2y, c2z, c2w);
    transpose(px, py, pz, pw);
    transpose(qx, qy, qz, qw);
    const Float4 column0[4] = {c0x, c0y, c0z, c0w};
    const Float4 column1[4] = {c1x, c1y, c1z, c1w};
    const Float4 column2[4] = {c2x, c2y, c2z, c2w};
    const Float4 column3[4] = {px, py, pz, pw};
    const Float4 turn[4] = {qx, qy, qz, qw};  // x, y, z, w: as glm lays a quaternion out
    static_assert(sizeof(glm::quat) == 4 * sizeof(float));
    for (unsigned k = 0; k < 4; ++k) {
        if (!(built >> k & 1u)) continue;
        Transform& t = *transforms[k];
        column0[k].storeUnaligned(&t.world_[0][0]);
        column1[k].storeUnaligned(&t.world_[1][0]);
        column2[k].storeUnaligned(&t.world_[2][0]);
        column3[k].storeUnaligned(&t.world_[3][0]);
        turn[k].storeUnaligned(&t.worldRotation_.x);
        t.finishWorldPose();
        poses.changes[k] = t.changes_;
    }
}

}  // namespace bd
