// The flying pieces' bounds come from placedBounds every frame and are compared bit by bit
// with last frame's: they must be, to the bit, the centre through glm's matrix product and the
// half extents through the absolute matrix, whatever the matrix holds.
#include "platform/render/placed_bounds.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/random.h"

namespace {

void expectSameBits(const glm::vec3& got, const glm::vec3& expected, const char* what, int i) {
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(std::bit_cast<std::uint32_t>(got[c]), std::bit_cast<std::uint32_t>(expected[c]))
            << what << " of case " << i << ", axis " << c;
}

TEST(PlacedBounds, AreTheCentreAndExtentsThroughTheMatrixToTheBit) {
    bd::Random random(5);
    for (int i = 0; i < 500; ++i) {
        // Turned, unevenly scaled and moved; every fifth with negative zeros and a lost axis.
        glm::mat4 m = glm::mat4_cast(glm::normalize(glm::quat(random.rangeFloat(-1, 1), random.rangeFloat(-1, 1),
                                                              random.rangeFloat(-1, 1), random.rangeFloat(-1, 1))));
        m[0] *= random.rangeFloat(-3, 3);
        m[1] *= random.rangeFloat(0.1f, 3);
        m[2] *= random.rangeFloat(0.1f, 3);
        m[3] = glm::vec4(random.rangeFloat(-50, 50), random.rangeFloat(-50, 50), random.rangeFloat(-50, 50), 1);
        if (i % 5 == 0) {
            m[1] = glm::vec4(-0.0f, 0.0f, -0.0f, 0.0f);
            m[3].y = -0.0f;
        }
        bd::Mesh mesh;
        mesh.size = {random.rangeFloat(0, 4), random.rangeFloat(0, 4), random.rangeFloat(0, 4)};
        mesh.center = i % 2 ? glm::vec3(0) : glm::vec3(random.rangeFloat(-1, 1), -0.0f, random.rangeFloat(-1, 1));

        const glm::vec3 h = mesh.size * 0.5f;
        const glm::vec3 c = glm::vec3(m * glm::vec4(mesh.center, 1.0f));
        glm::vec3 e{0.0f};
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col) e[row] += std::abs(m[col][row]) * h[col];
        glm::vec3 min, max;
        bd::placedBounds(m, mesh, min, max);
        expectSameBits(min, c - e, "min", i);
        expectSameBits(max, c + e, "max", i);
    }
}

}  // namespace
