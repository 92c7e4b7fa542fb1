// The runner scene as authored, and the whole game binary run in it with a script.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/physics/capsule_collider.h"
#include "runnerWorld.h"
#include "scenes/runnerTuning.h"
#include "support/runGame.h"
#include "world/wallsScript.h"

namespace {

namespace tuning = scenes::runner;

using runnerSceneTest = runnerWorld;

TEST_F(runnerSceneTest, RunningThroughTheWallFiresItOnceAndPassesFreely) {
    bd::SceneObject& wallObject = *world().find("wall");
    wallsScript& wall = *wallObject.getComponent<wallsScript>();
    ASSERT_TRUE(wall.capsuleCollider->enabled());
    settle();
    // Jump just before it, so the runner is in the air as it goes through.
    ASSERT_TRUE(runUntil([&] { return position().x > tuning::wallX - 2.0f; }));
    press();
    ASSERT_TRUE(runUntil([&] { return position().x - tuning::radius > tuning::wallX + tuning::wallThickness; }));

    EXPECT_FALSE(wall.capsuleCollider->enabled()) << "the wall took the 2D entry as a passage";
    // No generator in this scene: the wall stays where it stood, spent.
    EXPECT_EQ(wallObject.transform().position(),
              glm::vec3(tuning::wallX, tuning::groundTop + tuning::wallHeight / 2.0f, 0.0f));
    // A trigger is no solid contact: the jump goes on, and nothing held the runner back.
    EXPECT_EQ(playerManager::playerState, State::jumping);
    EXPECT_GE(velocity().x, tuning::steadyVel);
}

TEST_F(runnerSceneTest, TheCameraRidesAlongBesideTheRunnerAndRisesOnlyPartWayWithAJump) {
    bd::SceneObject& camera = *world().find("mainCamera");
    settle();
    frames(60);
    const glm::vec3 atRest = camera.transform().position() - position();
    EXPECT_NEAR(atRest.x, tuning::cameraOffset.x, 1e-4f);
    // The view keeps the ground's height, not the few thousandths the contact lets the runner sink.
    EXPECT_NEAR(atRest.y, tuning::cameraOffset.y, 0.01f);
    EXPECT_NEAR(atRest.z, tuning::cameraOffset.z, 1e-4f);

    const float restY = camera.transform().position().y;
    const float runnerRestY = position().y;
    press();
    float highestRunner = 0.0f, highestCamera = 0.0f;
    for (int i = 0; i < 40; ++i) {
        frame();
        EXPECT_NEAR(camera.transform().position().x - position().x, tuning::cameraOffset.x, 1e-4f);
        highestRunner = std::max(highestRunner, position().y - runnerRestY);
        highestCamera = std::max(highestCamera, camera.transform().position().y - restY);
    }
    EXPECT_GT(highestRunner, 1.5f);
    EXPECT_GT(highestCamera, 0.0f) << "the view lifts with the jump";
    EXPECT_LT(highestCamera, tuning::cameraLiftShare * highestRunner + 1e-4f) << "but only by its share";
    ASSERT_TRUE(runUntil([&] { return playerManager::playerState == State::running; }));
    frames(120);
    EXPECT_NEAR(camera.transform().position().y, restY, 0.01f) << "and settles back once the runner is down";
}

TEST(runnerRun, AScriptMakesTheRunnerJumpTwiceLandAndRunOn) {
    tempFolder tmp;
    // Down at 1.5 s (on the ground by then), again in the air, a third time refused.
    tmp.write("jumps.txt",
              "# the runner scene\n"
              "1.5 press 540 960\n1.6 release\n"
              "1.8 press 540 960\n1.9 release\n"
              "2.0 press 540 960\n2.1 release\n");
    const std::string trace = (tmp / "trace.jsonl").string();
    const gameRun run = runGame("--headless --scene runner --frames 300 --save " + quoted((tmp / "p.db").string()) +
                                    " --script " + quoted((tmp / "jumps.txt").string()) + " --trace " + quoted(trace),
                                trace);
    ASSERT_EQ(run.status, 0) << run.output;
    ASSERT_EQ(run.trace.size(), 300u);
    EXPECT_EQ(run.trace.back()["scene"], "runner");

    std::vector<std::string> lines;
    for (const auto& e : run.events("log")) lines.push_back(e["text"]);
    EXPECT_EQ(lines, (std::vector<std::string>{"ATTEMP TO DOUBLE JUMP", "JUMP NOT ALLOWED", "Caught On Jumping"}));

    // Frames counted in the trace: jumps as the runner saw them, and where it stood.
    int mostJumps = 0;
    bool leftTheGround = false;
    for (const auto& line : run.trace) {
        const auto& r = line["runner"];
        mostJumps = std::max(mostJumps, r["jumps"].get<int>());
        leftTheGround = leftTheGround || !r["grounded"].get<bool>();
    }
    EXPECT_EQ(mostJumps, 2);
    EXPECT_TRUE(leftTheGround);

    const auto& last = run.trace.back()["runner"];
    EXPECT_EQ(last["state"], "running");
    EXPECT_EQ(last["jumps"], 0);
    EXPECT_TRUE(last["grounded"].get<bool>());
    EXPECT_GT(last["pos"][0].get<double>(), tuning::wallX) << "ran past the wall in five seconds";
    EXPECT_NEAR(last["velocity"][0].get<double>(), tuning::steadyVel, tuning::force / 60.0);
}

}  // namespace
