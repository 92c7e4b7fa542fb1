/*
 * Copies a view's six planes into two layouts: by component across eight lanes, where holds tests
 * one box, and by plane with each component repeated, where holdsFour tests four.
 */
#include "platform/render/view_planes.h"

#include <cstdint>
#include <cstring>

namespace bd {
namespace {
float laneMask(bool on) {
    const std::uint32_t bits = on ? 0xffffffffu : 0u;
    float f;
    // All ones is a NaN pattern, so the bits are copied, not converted.
    std::memcpy(&f, &bits, sizeof f);
    return f;
}
}  // namespace

ViewPlanes::ViewPlanes(const Camera::Frustum& frustum) {
    for (int i = 0; i < 8; ++i) {
        // For a finite box the padding sums to 0 + 0 + 0 + 1 = 1, never below zero.
        const glm::vec4 p = i < 6 ? frustum[i] : glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
        x_[i] = p.x;
        y_[i] = p.y;
        z_[i] = p.z;
        w_[i] = p.w;
        upX_[i] = laneMask(p.x >= 0);
        upY_[i] = laneMask(p.y >= 0);
        upZ_[i] = laneMask(p.z >= 0);
        // splat_ and up_ have only six rows, so the padding stops here.
        if (i >= 6) continue;
        for (int lane = 0; lane < 4; ++lane) {
            splat_[i][0][lane] = p.x;
            splat_[i][1][lane] = p.y;
            splat_[i][2][lane] = p.z;
            splat_[i][3][lane] = p.w;
        }
        up_[i][0] = p.x >= 0;
        up_[i][1] = p.y >= 0;
        up_[i][2] = p.z >= 0;
    }
}

}  // namespace bd
