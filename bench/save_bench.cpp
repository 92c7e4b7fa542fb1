// What saving costs a frame. The end panel's frame makes four saves (best score, coins, unlocked
// level, times played) and queues a report; these run on the game's thread, so the frame waits for
// them. Timed on the disk that holds the working folder (run from the build folder; a tmpfs would
// hide the cost of reaching the disk); BOXDIVE_BENCH_SAVE_DIR picks another folder.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "game/GlobalGameManager.h"
#include "headless_game.h"
#include "platform/app/app.h"
#include "platform/app/engine.h"
#include "platform/app/frame_loop.h"
#include "platform/core/log.h"
#include "platform/services/analytics.h"
#include "platform/services/settings_store.h"
#include "player/autoPlayer.h"
#include "scenes/autoplayTuning.h"
#include "scenes/gameScenes.h"
#include "scenes/sceneNames.h"

namespace {

constexpr int frameLimit = 20000;
// The tutorial is the shortest level to play through.
constexpr int playedLevel = 0;

std::filesystem::path saveFolder(const char* name) {
    const char* chosen = std::getenv("BOXDIVE_BENCH_SAVE_DIR");
    std::filesystem::path base = chosen && *chosen ? std::filesystem::path(chosen) : std::filesystem::current_path();
    return base / (std::string(name) + "-" + std::to_string(::getpid()));
}

// The store alone: the end panel's four saves and its report, on a store that already holds
// a played game's keys.
void BM_EndPanelSaves(benchmark::State& state) {
    bd::Log::setQuiet(true);
    const auto folder = saveFolder("boxdive-save-bench");
    std::filesystem::remove_all(folder);
    {
        bd::SettingsStore store(folder / "progress.db");
        bd::Analytics analytics(store);
        int round = 0;
        for (auto _ : state) {
            ++round;
            store.setInt("highScore_3", 1000 + round);
            analytics.levelFinished("LV_3", true, 1000 + round, 30.0);
            store.setInt("coinsNumber", 5000 + round);
            store.setInt("unlockedLevelNumber", 4);
            store.setInt("timesPlayed", round);
        }
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_EndPanelSaves)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The whole game: the tutorial played by the built-in player; the manual time is the one frame
// that makes the end panel's saves, beside the mean of the other frames.
void BM_EndPanelFrame(benchmark::State& state) {
    bd::Log::setQuiet(true);
    const auto folder = saveFolder("boxdive-save-frame-bench");
    double otherFrames = 0.0;
    int otherCount = 0;
    bool saved = true;
    for (auto _ : state) {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        auto game = std::make_unique<benchgame::HeadlessGame>(folder);
        bd::World& world = game->world();
        autoPlayer player(world, game->engine->input(), scenes::autoplayTuning);
        game->loop->setInputSource([&] { player.feed(); });
        game->boot(playedLevel);
        double saveFrame = -1.0;
        for (int frame = 0; frame < frameLimit && saveFrame < 0.0; ++frame) {
            const auto start = std::chrono::steady_clock::now();
            game->frame();
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            bool saves = false;
            for (const bd::FrameEvent& e : world.events()) saves = saves || e.kind == eventKind(bd::EngineEvent::saved);
            world.events().clear();
            if (saves) {
                saveFrame = seconds;
            } else if (frame > 0) {
                otherFrames += seconds;
                ++otherCount;
            }
        }
        saved = saved && saveFrame >= 0.0;
        state.SetIterationTime(saveFrame < 0.0 ? 0.0 : saveFrame);
    }
    std::filesystem::remove_all(folder);
    if (!saved) state.SkipWithError("the built-in player never reached the end panel's saves");
    state.counters["otherFrameMeanUs"] = otherCount ? otherFrames / otherCount * 1e6 : 0.0;
}
BENCHMARK(BM_EndPanelFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
