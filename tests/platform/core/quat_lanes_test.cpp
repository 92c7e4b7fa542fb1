// Every flying piece turns through the wide quaternion sums: they must give glm's bits, in
// both layouts, or a piece's pose would drift from the one it has on its own.
#include "platform/core/quat_lanes.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "platform/core/random.h"

namespace {

using bd::Float4;

std::vector<glm::quat> awkwardTurns() {
    // Unit and not, signed zeros, a quaternion of no length (normalize's identity), tiny and
    // huge parts whose squares round away or overflow.
    std::vector<glm::quat> turns = {glm::quat(1, 0, 0, 0),
                                    glm::quat(0, 0, 0, 0),
                                    glm::quat(-0.0f, 0, -0.0f, 0),
                                    glm::quat(0.5f, -0.5f, 0.5f, -0.5f),
                                    glm::quat(1e-30f, 0, 0, 1e-30f),
                                    glm::quat(3e19f, 1, -2, 0.25f),
                                    glm::quat(0.1f, 0.2f, 0.3f, 0.4f)};
    bd::Random random(11);
    for (int i = 0; i < 60; ++i)
        turns.emplace_back(random.rangeFloat(-2, 2), random.rangeFloat(-2, 2), random.rangeFloat(-2, 2),
                           random.rangeFloat(-2, 2));
    return turns;
}

Float4 wide(const glm::quat& q) { return Float4::loadUnaligned(&q.x); }
glm::quat turn(Float4 v) {
    glm::quat q;
    v.storeUnaligned(&q.x);
    return q;
}
void expectSameBits(const glm::quat& got, const glm::quat& expected, const char* what, std::size_t i, std::size_t j) {
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(std::bit_cast<std::uint32_t>(got[c]), std::bit_cast<std::uint32_t>(expected[c]))
            << what << " of turns " << i << " and " << j << ", part " << c;
}

TEST(QuatLanes, ProductAndNormalizeAreGlmsToTheBit) {
    const std::vector<glm::quat> turns = awkwardTurns();
    for (std::size_t i = 0; i < turns.size(); ++i) {
        expectSameBits(turn(bd::quatNormalized(wide(turns[i]))), glm::normalize(turns[i]), "normalize", i, i);
        for (std::size_t j = 0; j < turns.size(); ++j)
            expectSameBits(turn(bd::quatProduct(wide(turns[i]), wide(turns[j]))), turns[i] * turns[j], "product", i, j);
    }
}

TEST(QuatLanes, FourAtOnceAreEachLaneOnItsOwn) {
    const std::vector<glm::quat> turns = awkwardTurns();
    auto pack = [](const glm::quat* q) {
        return bd::QuatLanes{Float4::set(q[0].x, q[1].x, q[2].x, q[3].x), Float4::set(q[0].y, q[1].y, q[2].y, q[3].y),
                             Float4::set(q[0].z, q[1].z, q[2].z, q[3].z), Float4::set(q[0].w, q[1].w, q[2].w, q[3].w)};
    };
    auto unpack = [](const bd::QuatLanes& q, int k) {
        return glm::quat(q.w.lane(k), q.x.lane(k), q.y.lane(k), q.z.lane(k));
    };
    // A window of four, so every turn meets others in every lane, the one of no length too.
    for (std::size_t i = 0; i + 8 <= turns.size(); ++i) {
        const bd::QuatLanes p = pack(&turns[i]), q = pack(&turns[i + 4]);
        const bd::QuatLanes product = bd::quatProduct(p, q), unit = bd::quatNormalized(p);
        for (int k = 0; k < 4; ++k) {
            expectSameBits(unpack(product, k), turns[i + k] * turns[i + 4 + k], "product", i + k, i + 4 + k);
            expectSameBits(unpack(unit, k), glm::normalize(turns[i + k]), "normalize", i + k, i + k);
        }
    }
}

}  // namespace
