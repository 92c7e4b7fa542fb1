#include "platform/render/view_planes.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <glm/common.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <vector>

#include "platform/core/random.h"
#include "platform/core/screen.h"
#include "platform/core/wide.h"
#include "platform/core/world.h"
#include "platform/render/visibility_system.h"

namespace {

// The flying pieces are culled through ViewPlanes, the resting ones through Camera::inside:
// a box on a view's edge must get the same verdict from both, or a piece would be told it
// left the view a frame early or late.
TEST(ViewPlanes, GiveCameraInsidesVerdictForBoxesOnEveryEdge) {
    bd::Screen screen{{1080.0f, 1920.0f}};
    bd::VisibilitySystem visibility;
    bd::World world;
    world.provide<bd::Screen>(&screen);
    world.provide<bd::VisibilitySystem>(&visibility);
    bd::SceneObject& object = world.createObject("camera");
    auto& camera = object.addComponent<bd::Camera>();
    object.transform().setLocalPosition({1, 4, -8});
    object.transform().setLocalRotation(bd::rotationFromEuler(20, -15, 5));

    const bd::Camera::Frustum frustum = camera.frustum();
    const bd::ViewPlanes planes(frustum);
    bd::Random random(7);
    int seen = 0, unseen = 0;
    for (int i = 0; i < 20000; ++i) {
        // Small boxes scattered around the view, many of them across its planes.
        const glm::vec3 centre{random.rangeFloat(-30, 30), random.rangeFloat(-30, 30), random.rangeFloat(-20, 40)};
        const glm::vec3 half{random.rangeFloat(0, 0.5f), random.rangeFloat(0, 0.5f), random.rangeFloat(0, 0.5f)};
        const bool inside = bd::Camera::inside(frustum, centre - half, centre + half);
        ASSERT_EQ(planes.holds(centre - half, centre + half), inside) << "box " << i;
        (inside ? seen : unseen) += 1;
    }
    EXPECT_GT(seen, 0);
    EXPECT_GT(unseen, 0);

    // Boxes no ordinary number bounds, and a flat one.
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const glm::vec3 odd[][2] = {{glm::vec3(nan), glm::vec3(nan)},
                                {glm::vec3(-inf), glm::vec3(inf)},
                                {glm::vec3(1, 4, 5), glm::vec3(1, 4, 5)},
                                {glm::vec3(0, 0, 20), glm::vec3(nan, 0, 21)}};
    for (const auto& box : odd) EXPECT_EQ(planes.holds(box[0], box[1]), bd::Camera::inside(frustum, box[0], box[1]));

    // Four at a time, as the pieces in flight are held: each lane as the box on its own,
    // the odd boxes among ordinary ones in every lane.
    std::vector<std::array<glm::vec3, 2>> boxes;
    for (int i = 0; i < 4000; ++i) {
        const glm::vec3 centre{random.rangeFloat(-30, 30), random.rangeFloat(-30, 30), random.rangeFloat(-20, 40)};
        const glm::vec3 half{random.rangeFloat(0, 0.5f), random.rangeFloat(0, 0.5f), random.rangeFloat(0, 0.5f)};
        boxes.push_back({centre - half, centre + half});
        if (i % 97 == 0) boxes.push_back({odd[i / 97 % 4][0], odd[i / 97 % 4][1]});
    }
    for (std::size_t i = 0; i + 4 <= boxes.size(); ++i) {
        alignas(16) float low[3][4], high[3][4];
        for (int k = 0; k < 4; ++k)
            for (int axis = 0; axis < 3; ++axis) {
                low[axis][k] = boxes[i + k][0][axis];
                high[axis][k] = boxes[i + k][1][axis];
            }
        const bd::Float4 lows[3] = {bd::Float4::load(low[0]), bd::Float4::load(low[1]), bd::Float4::load(low[2])};
        const bd::Float4 highs[3] = {bd::Float4::load(high[0]), bd::Float4::load(high[1]), bd::Float4::load(high[2])};
        const unsigned held = planes.holdsFour(lows, highs);
        for (unsigned k = 0; k < 4; ++k)
            ASSERT_EQ((held >> k & 1u) != 0, planes.holds(boxes[i + k][0], boxes[i + k][1])) << "box " << i + k;
    }
}

// The resting groups are judged through ViewPlanes::cut: each box must keep the planes that
// cut it, and the "behind one" verdict, of Camera::planesCut, for any set of planes asked. A
// camera square to the axes has zero terms in its planes, and boxes on zero coordinates give
// products of either sign of zero.
TEST(ViewPlanes, CutTheSamePlanesAsCameraPlanesCut) {
    bd::Screen screen{{1080.0f, 1920.0f}};
    bd::VisibilitySystem visibility;
    bd::World world;
    world.provide<bd::Screen>(&screen);
    world.provide<bd::VisibilitySystem>(&visibility);
    bd::SceneObject& object = world.createObject("camera");
    auto& camera = object.addComponent<bd::Camera>();
    struct View {
        glm::vec3 at;
        glm::vec3 euler;
    };
    const View views[] = {{{1, 4, -8}, {20, -15, 5}}, {{0, 10, 0}, {90, 0, 0}}, {{0, 0, -10}, {0, 0, 0}}};
    bd::Random random(11);
    for (const View& v : views) {
        object.transform().setLocalPosition(v.at);
        object.transform().setLocalRotation(bd::rotationFromEuler(v.euler.x, v.euler.y, v.euler.z));
        const bd::Camera::Frustum frustum = camera.frustum();
        const bd::ViewPlanes planes(frustum);
        int behind = 0, within = 0, cut = 0;
        for (int i = 0; i < 20000; ++i) {
            // Boxes of every size from a point to a block of groups; some on whole numbers.
            glm::vec3 centre{random.rangeFloat(-40, 40), random.rangeFloat(-40, 40), random.rangeFloat(-30, 50)};
            glm::vec3 half{random.rangeFloat(0, 12), random.rangeFloat(0, 12), random.rangeFloat(0, 12)};
            if (i % 5 == 0) centre = glm::round(centre * 0.1f), half = glm::round(half * 0.2f);
            if (i % 7 == 0) half = glm::vec3(0);
            const unsigned asked = i % 3 == 0 ? bd::Camera::allPlanes : static_cast<unsigned>(random.rangeInt(0, 64));
            const unsigned want = bd::Camera::planesCut(frustum, centre - half, centre + half, asked);
            ASSERT_EQ(planes.cut(centre - half, centre + half, asked), want) << "box " << i << " planes " << asked;
            (want == bd::Camera::behindOne ? behind : want == 0 ? within : cut) += 1;
        }
        EXPECT_GT(behind, 0);
        EXPECT_GT(within, 0);
        EXPECT_GT(cut, 0);
    }
}

}  // namespace
