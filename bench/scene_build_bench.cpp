// Building "gameScene" for the deepest shipped level, from the load request to the end of the
// first frame: the pool making its copies, the tower's first three sets, the end-of-level
// platform laying out its floor. The target is one frame at 60 per second, on one core.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "headless_game.h"
#include "platform/core/log.h"
#include "scenes/sceneNames.h"

namespace {

constexpr int deepestLevel = 12;

std::filesystem::path scratchFolder() {
    auto path = std::filesystem::temp_directory_path() / ("boxdive-scene-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
    return path;
}

// The game with the launch scene up and the game scene's load requested, as at start-up.
struct Game : benchgame::HeadlessGame {
    explicit Game(const std::filesystem::path& folder) : HeadlessGame(folder) { boot(deepestLevel); }
};

// The first entry into the game scene, from the launch scene.
void BM_GameSceneFromLaunch(benchmark::State& state) {
    bd::Log::setQuiet(true);
    const auto folder = scratchFolder();
    for (auto _ : state) {
        state.PauseTiming();
        auto game = std::make_unique<Game>(folder);
        state.ResumeTiming();
        game->frame();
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
    game.frame();
    for (auto _ : state) {
        game.engine->world().loadScene(scenes::game);
        game.frame();
    }
    state.counters["objects"] = double(game.engine->world().objectCount());
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_GameSceneReload)->Unit(benchmark::kMillisecond);

}  // namespace
