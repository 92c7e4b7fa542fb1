#pragma once
// The runner scene on a real engine (temporary save file), run frame by frame at 1/60 s, with
// presses of the primary button and the log lines each frame wrote.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/app/engine.h"
#include "platform/app/frame_loop.h"
#include "platform/core/log.h"
#include "platform/physics/rigidbody_2d.h"
#include "runner/playerManager.h"
#include "scenes/gameScenes.h"
#include "support/tempFolder.h"

class runnerWorld : public ::testing::Test {
public:
    using State = playerManager::PlayerState;

    runnerWorld() {
        // The state is class-wide and outlives scenes, so every test starts it afresh.
        playerManager::playerState = State::running;
        bd::EngineConfig config;
        config.saveFile = tmp / "progress.db";
        engine = std::make_unique<bd::Engine>(config);
        loop = std::make_unique<bd::FrameLoop>(*engine);
        scenes::registerAll(world());
        bd::Log::setQuiet(true);
        load();
    }
    ~runnerWorld() override {
        loop.reset();
        engine.reset();
        bd::Log::setQuiet(false);
        playerManager::playerState = State::running;
    }

    bd::World& world() { return engine->world(); }

    // Loads the runner scene at the start of the next frame and runs that frame.
    void load() {
        world().loadScene("runner");
        frame();
    }

    void frame() {
        bd::Log::clearHistory();
        loop->runFrame(1.0f / 60.0f);
        world().events().clear();
        releasePending = false;
        for (const auto& line : bd::Log::history()) logged.push_back(line.text);
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) frame();
    }
    // Runs frames until the condition holds, at most `limit`; false if it never did.
    template <class F>
    bool runUntil(F&& done, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            frame();
        }
        return done();
    }

    // One frame in which the primary button goes down; it comes up in the next frame.
    void press() {
        if (releasePending) frame();
        engine->input().pressMouse(0, {540.0f, 960.0f});
        logged.clear();
        frame();
        engine->input().releaseMouse(0);
        releasePending = true;
    }

    bd::SceneObject& runnerObject() { return *world().find("runner"); }
    playerManager& runner() { return *runnerObject().getComponent<playerManager>(); }
    bd::Rigidbody2D& body() { return *runner().rigidBody2D; }
    bd::Animator& animator() { return *runner().playerAnimator; }
    glm::vec2 velocity() { return body().velocity(); }
    glm::vec3 position() { return runnerObject().transform().position(); }

    // Trigger names the runner fired, oldest first.
    std::vector<std::string> fired() {
        std::vector<std::string> out;
        for (int id : animator().firedTriggers())
            for (const char* name : {"jump0", "doubleJump", "landed"})
                if (id == bd::Animator::stringToHash(name)) out.emplace_back(name);
        return out;
    }

    bool onGround() { return playerManager::playerState == State::running && std::abs(velocity().y) < 0.01f; }
    // From the drop-in to running along the ground at full speed.
    void settle() {
        ASSERT_TRUE(runUntil([&] { return onGround() && runner().disableAccel; }));
    }

    tempFolder tmp;
    std::unique_ptr<bd::Engine> engine;
    std::unique_ptr<bd::FrameLoop> loop;
    std::vector<std::string> logged;  // log lines since the last press
    bool releasePending = false;
};
