#pragma once
// World bounds of a mesh placed by a matrix, inline: the visibility system asks it for every
// moving renderer each frame.
#include <glm/glm.hpp>

#include "platform/core/quat_lanes.h"
#include "platform/core/wide.h"
#include "platform/render/mesh.h"

namespace bd {

// The corners in lanes x, y, z (the fourth lane is the matrix's w row, of no use): what the
// pass over the moving renderers holds against the views, four at a time. The box's centre
// and its half extents through the absolute matrix: exact for the box, a tight enough cover
// for the rounder meshes.
inline void placedBoundsLanes(const glm::mat4& m, const Mesh& mesh, Float4& low, Float4& high) {
    const glm::vec3 h = mesh.size * 0.5f;
    // A whole column at a time. The sums run in the order of glm's matrix product for the
    // centre, and row by row over the columns for the extents.
    const Float4 m0 = Float4::loadUnaligned(&m[0][0]), m1 = Float4::loadUnaligned(&m[1][0]);
    const Float4 m2 = Float4::loadUnaligned(&m[2][0]), m3 = Float4::loadUnaligned(&m[3][0]);
    const Float4 c = (m0 * Float4::splat(mesh.center.x) + m1 * Float4::splat(mesh.center.y)) +
                     (m2 * Float4::splat(mesh.center.z) + m3);
    const Float4 magnitude = Float4::splatBits(0x7fffffffu);
    Float4 e = Float4::zero() + (m0 & magnitude) * Float4::splat(h.x);
    e = e + (m1 & magnitude) * Float4::splat(h.y);
    e = e + (m2 & magnitude) * Float4::splat(h.z);
    low = c - e;
    high = c + e;
}

// The same for four meshes at once, a lane each, placed by the turns `m` (as a transform's
// matrix is built: turnScaled) and the positions `p`: each lane's sums are the ones above,
// entry by entry, so its bits are the ones that the matrix would give.
inline void placedBoundsFour(const TurnLanes& m, const Float4 p[3], const Float4 centre[3], const Float4 half[3],
                             Float4 low[3], Float4 high[3]) {
    const Float4 magnitude = Float4::splatBits(0x7fffffffu);
    for (int r = 0; r < 3; ++r) {
        const Float4 c = (m.m[0][r] * centre[0] + m.m[1][r] * centre[1]) + (m.m[2][r] * centre[2] + p[r]);
        Float4 e = Float4::zero() + (m.m[0][r] & magnitude) * half[0];
        e = e + (m.m[1][r] & magnitude) * half[1];
        e = e + (m.m[2][r] & magnitude) * half[2];
        low[r] = c - e;
        high[r] = c + e;
    }
}

inline void placedBounds(const glm::mat4& m, const Mesh& mesh, glm::vec3& min, glm::vec3& max) {
    Float4 low, high;
    placedBoundsLanes(m, mesh, low, high);
    alignas(16) float lo[4], hi[4];
    low.store(lo);
    high.store(hi);
    min = glm::vec3(lo[0], lo[1], lo[2]);
    max = glm::vec3(hi[0], hi[1], hi[2]);
}

}  // namespace bd
