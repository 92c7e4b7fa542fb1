#include "platform/render/view_planes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <limits>

#include "platform/core/random.h"
#include "platform/core/screen.h"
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
}

}  // namespace
