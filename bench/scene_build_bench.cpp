// Building "gameScene" for the deepest shipped level, from the load request to the end of the
// first frame: the pool making its copies, the tower's first three sets, the end-of-level
// platform laying out its floor. The target is one frame at 60 per second, on one core.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "game/GlobalGameManager.h"
#include "platform/app/app.h"
#include "platform/app/engine.h"
#include "platform/app/frame_loop.h"
#include "platform/core/log.h"
#include "scenes/gameScenes.h"
#include "scenes/sceneNames.h"

namespace {

constexpr int deepestLevel = 12;
constexpr float frameTime = 1.0f / 60.0f;

std::filesystem::path scratchFolder() {
    auto path = std::filesystem::temp_directory_path() / ("boxdive-scene-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
    return path;
}

// The game with the launch scene up and the game scene's load requested, as at start-up.
struct Game {
    explicit Game(const std::filesystem::path& folder) {
        bd::EngineConfig config;
        config.saveFile = folder / "progress.db";
        config.dataDir = BOXDIVE_SOURCE_DATA_DIR;
        engine = std::make_unique<bd::Engine>(config);
        loop = std::make_unique<bd::FrameLoop>(*engine);
        scenes::registerAll(engine->world());
        bd::bootLaunchScene(engine->world(), scenes::launch);
        GlobalGameManager::instance->currentLevel = deepestLevel;
    }
    std::unique_ptr<bd::Engine> engine;
    std::unique_ptr<bd::FrameLoop> loop;
};

// The first entry into the game scene, from the launch scene.
void BM_GameSceneFromLaunch(benchmark::State& state) {
    bd::Log::setQuiet(true);
    const auto folder = scratchFolder();
    for (auto _ : state) {
        state.PauseTiming();
        auto game = std::make_unique<Game>(folder);
        state.ResumeTiming();
        game->loop->runFrame(frameTime);
        state.PauseTiming();
        benchmark::DoNotOptimize(game->engine->world().objectCount());
        game.reset();
        state.ResumeTiming();
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_GameSceneFromLaunch)->Unit(benchmark::kMillisecond);

// A reload of the game scene (a retry, the next level): the old tower goes, a new one comes.
void BM_GameSceneReload(benchmark::State& state) {
    bd::Log::setQuiet(true);
    const auto folder = scratchFolder();
    Game game(folder);
    game.loop->runFrame(frameTime);
    for (auto _ : state) {
        game.engine->world().loadScene(scenes::game);
        game.loop->runFrame(frameTime);
    }
    state.counters["objects"] = double(game.engine->world().objectCount());
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_GameSceneReload)->Unit(benchmark::kMillisecond);

}  // namespace
