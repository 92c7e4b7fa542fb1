/*
 * Builds a world with one object, "mainCamera", and keeps a reference to its cameraController, so
 * that a test can place the camera, step frames and read back where it stands. `run` advances the
 * whole world by a number of frames at a fixed step, and `expectNear` compares two positions axis
 * by axis.
 */
#pragma once
// A world holding only the main camera's follow states, run at a fixed frame time.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "camera/cameraController.h"
#include "camera/cameraControllerAccess.h"
#include "platform/core/run_frame.h"
#include "platform/core/world.h"

class cameraFixture : public ::testing::Test {
protected:
    using access = cameraControllerAccess;
    using followState = cameraController::followState;

    cameraFixture() : camera(world.createObject("mainCamera").addComponent<cameraController>()) {}

    void place(const glm::vec3& position) { camera.transform().setPosition(position); }
    glm::vec3 position() const { return camera.transform().position(); }
    glm::quat rotation() const { return camera.transform().rotation(); }
    void run(int frames, float dt = bd::test::frameTime) { bd::test::runFrames(world, frames, dt); }

    // Must stay declared before `camera`: members are initialised in declaration order, and the
    // constructor binds that reference to a component created inside this world.
    bd::World world;
    cameraController& camera;
};

inline void expectNear(const glm::vec3& actual, const glm::vec3& expected, float eps = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}
