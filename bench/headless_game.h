#pragma once
// The game as a headless run starts it, for the benchmarks and the cost figures: an engine on
// the shipped data with a save of its own, the scenes registered, a frame loop at 60 frames a
// second of game time.
#include <filesystem>
#include <memory>

#include "game/GlobalGameManager.h"
#include "platform/app/app.h"
#include "platform/app/engine.h"
#include "platform/app/frame_loop.h"
#include "scenes/gameScenes.h"
#include "scenes/sceneNames.h"

namespace benchgame {

constexpr float frameTime = 1.0f / 60.0f;

struct HeadlessGame {
    explicit HeadlessGame(const std::filesystem::path& saveFolder) {
        bd::EngineConfig config;
        config.saveFile = saveFolder / "progress.db";
        config.dataDir = BOXDIVE_SOURCE_DATA_DIR;
        engine = std::make_unique<bd::Engine>(config);
        loop = std::make_unique<bd::FrameLoop>(*engine);
        scenes::registerAll(engine->world());
    }
    // The launch scene up and the game scene's load of that level requested, as at start-up.
    void boot(int level) {
        bd::bootLaunchScene(engine->world(), scenes::launch);
        GlobalGameManager::instance->currentLevel = level;
    }
    void frame() { loop->runFrame(frameTime); }
    bd::World& world() { return engine->world(); }

    std::unique_ptr<bd::Engine> engine;
    std::unique_ptr<bd::FrameLoop> loop;
};

}  // namespace benchgame
