/*
 * Checks how a camera maps points between world, viewport and screen, and how Euler angles turn
 * into rotations and back. The fixture registers a 1080 by 1920 screen and a visibility system
 * with a world, then creates one camera there, which the camera tests pose through its transform.
 */
#include <gtest/gtest.h>

#include "platform/core/screen.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/visibility_system.h"

namespace {

class CameraTest : public ::testing::Test {
protected:
    CameraTest() {
        world.provide<bd::Screen>(&screen);
        world.provide<bd::VisibilitySystem>(&visibility);
        camera = &world.createObject("camera").addComponent<bd::Camera>();
    }
    // Facilities outlive the world whose objects use them.
    bd::Screen screen{{1080.0f, 1920.0f}};
    bd::VisibilitySystem visibility;
    // Members are destroyed in reverse order of declaration, so the world must stay below the two
    // services.
    bd::World world;
    bd::Camera* camera;
};

void expectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace

TEST_F(CameraTest, PointsAheadMapToTheViewportCentreAndBack) {
    camera->transform().setPosition({0, 10, -20});
    camera->transform().setRotation(bd::rotationFromEuler(20.0f, 15.0f));
    // Twelve units along the camera's own forward axis, so the viewport point is the middle, with
    // the depth 12 as its z.
    const glm::vec3 ahead = camera->transform().position() + camera->transform().rotation() * glm::vec3(0, 0, 12);
    expectNear(camera->worldToViewportPoint(ahead), {0.5f, 0.5f, 12.0f});
    // x and y are pixels, z is the depth; the first two points are opposite screen corners.
    for (const glm::vec3 screenPoint : {glm::vec3(0, 0, 5), glm::vec3(1080, 1920, 30), glm::vec3(200, 1500, 8)}) {
        const glm::vec3 inWorld = camera->screenToWorldPoint(screenPoint);
        expectNear(camera->worldToScreenPoint(inWorld), screenPoint, 0.05f);
    }
}

TEST_F(CameraTest, ScreenRightIsWorldRightAndScreenUpIsWorldUp) {
    // Unrotated: looking along +z, x to the right, y up, origin of the screen bottom left.
    const glm::vec3 right = camera->worldToScreenPoint({1, 0, 10});
    const glm::vec3 up = camera->worldToScreenPoint({0, 1, 10});
    EXPECT_GT(right.x, 540.0f);
    EXPECT_NEAR(right.y, 960.0f, 1e-2f);
    EXPECT_GT(up.y, 960.0f);
}

TEST(CameraEuler, PitchLooksDownYawTurnsClockwiseAndAnglesComeBack) {
    const glm::vec3 down = bd::rotationFromEuler(30.0f, 0.0f) * glm::vec3(0, 0, 1);
    EXPECT_LT(down.y, 0.0f);
    const glm::vec3 turned = bd::rotationFromEuler(0.0f, 90.0f) * glm::vec3(0, 0, 1);
    expectNear(turned, {1, 0, 0});
    // Angles such as 300 and 350 must come back as given, not as -60 and -10.
    for (const glm::vec3 e : {glm::vec3(10, 20, 0), glm::vec3(45, 300, 0), glm::vec3(350, 90, 0), glm::vec3(5, 10, 30)})
        expectNear(bd::eulerFromRotation(bd::rotationFromEuler(e.x, e.y, e.z)), e, 1e-2f);
}
