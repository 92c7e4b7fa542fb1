/*
 * Checks that a frame run by the frame loop steps the engine's own physics world, the same one its
 * object world hands out as a service, until another step function is set.
 */
#include <gtest/gtest.h>

#include "platform/app/engine.h"
#include "platform/app/frame_loop.h"
#include "platform/physics/rigidbody.h"
#include "platform/services/temp_dir.h"

namespace bd {
namespace {

TEST(EnginePhysics, TheFrameLoopStepsTheEnginesPhysicsWorldUnlessGivenAnotherStep) {
    test::TempDir dir;
    EngineConfig config;
    config.saveFile = dir / "progress.db";
    Engine engine(config);
    ASSERT_EQ(engine.world().service<PhysicsWorld>(), &engine.physics());

    SceneObject& stone = engine.world().createObject("stone");
    stone.addComponent<Rigidbody>();
    FrameLoop loop(engine);
    loop.runFrame(1.0f / 60.0f);
    const float fallen = stone.transform().position().y;
    EXPECT_LT(fallen, 0.0f);

    int replaced = 0;
    loop.setPhysicsStep([&](float) { ++replaced; });
    loop.runFrame(1.0f / 60.0f);
    EXPECT_EQ(replaced, 1);
    // Compared exactly: with the replacement in place, nothing may have moved the stone.
    EXPECT_EQ(stone.transform().position().y, fallen);
}

}  // namespace
}  // namespace bd
