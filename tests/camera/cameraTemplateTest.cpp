// The main camera as the game scene gets it (the template lives with the scenes).
#include "scenes/cameraTemplate.h"

#include <gtest/gtest.h>

#include "camera/cameraController.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"

namespace {

TEST(MainCameraTemplate, SeesTheRestingCharacterAboveTheMiddleAndTheWholeSteeringRange) {
    bd::World world;
    bd::SceneObject& root = world.instantiate(scenes::mainCameraTemplate());
    EXPECT_EQ(root.name(), "mainCamera");
    ASSERT_NE(root.getComponent<cameraController>(), nullptr);
    const bd::Camera* lens = root.getComponent<bd::Camera>();
    ASSERT_NE(lens, nullptr);
    EXPECT_LT(root.transform().position().z, 0.0f) << "stands on the -z side of the tower";

    // The character rests at the origin and steers within x -9..9 in the plane z = 0.
    const glm::vec3 resting = lens->worldToViewportPoint({0, 0, 0});
    EXPECT_GT(resting.z, 0.0f);
    EXPECT_GT(resting.y, 0.5f);
    EXPECT_LT(resting.y, 0.9f);
    for (const float x : {-9.0f, 9.0f}) {
        const glm::vec3 side = lens->worldToViewportPoint({x, 0, 0});
        EXPECT_GT(side.x, 0.0f);
        EXPECT_LT(side.x, 1.0f);
    }
}

TEST(MainCameraTemplate, StartFromTheTemplateKeepsItsPlace) {
    bd::World world;
    bd::SceneObject& root = world.instantiate(scenes::mainCameraTemplate());
    cameraController& controller = *root.getComponent<cameraController>();
    const glm::vec3 before = root.transform().position();
    controller.target = {0, 0, 0};
    controller.setToStart();
    EXPECT_EQ(root.transform().position(), before);
    EXPECT_FLOAT_EQ(controller.yOffset, before.y);
}

}  // namespace
