// A whole level played headless by the built-in player, as `--headless --autoplay` runs it
// without a trace (the probe deriving the game's events included): the cost of a frame in normal play, the worst frame
// of the end-of-level blast, how many seconds of game the machine plays per second of CPU, and the built-in player's
// and the probe's own shares of a frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "game/GlobalGameManager.h"
#include "platform/app/app.h"
#include "platform/app/engine.h"
#include "platform/app/frame_loop.h"
#include "platform/core/log.h"
#include "player/autoPlayer.h"
#include "probe/gameEvent.h"
#include "probe/traceProbe.h"
#include "scenes/autoplayTuning.h"
#include "scenes/gameScenes.h"
#include "scenes/sceneNames.h"

namespace {

// The longest shipped level with the built-in player.
constexpr int longestLevel = 12;
constexpr float frameTime = 1.0f / 60.0f;
// Stops a level that never ends: 20000 frames are about 333 s of game time.
constexpr int frameLimit = 20000;

// CPU time of the whole process, all its threads added together, so it can grow faster than the
// wall clock. A reading of 2 s and 500,000,000 ns gives 2.5.
double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Frame times of one stretch of the level, kept in seconds and scaled only when reported: three
// frames totalling 0.006 s have a mean of 2000 microseconds. With no frames the mean is 0, not a
// division by zero.
struct Phase {
    int frames = 0;
    double total = 0.0;
    double worst = 0.0;
    void add(double seconds) {
        ++frames;
        total += seconds;
        worst = std::max(worst, seconds);
    }
    double meanMicroseconds() const { return frames ? total / frames * 1e6 : 0.0; }
};

void BM_WholeLevelWithAutoplay(benchmark::State& state) {
    bd::Log::setQuiet(true);
    const auto folder = std::filesystem::temp_directory_path() / ("boxdive-play-bench-" + std::to_string(::getpid()));
    // These sums live outside the iteration loop, so means cover all the runs together and a worst
    // frame is the worst of any run.
    Phase load, play, blast;
    double gameSeconds = 0.0, cpu = 0.0, playerSeconds = 0.0, probeSeconds = 0.0;
    bool won = true;
    for (auto _ : state) {
        state.PauseTiming();
        // Each run starts from an empty folder, so progress saved by the run before cannot change
        // the level played.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        bd::EngineConfig config;
        config.saveFile = folder / "progress.db";
        config.dataDir = BOXDIVE_SOURCE_DATA_DIR;
        auto engine = std::make_unique<bd::Engine>(config);
        bd::FrameLoop loop(*engine);
        bd::World& world = engine->world();
        scenes::registerAll(world);
        autoPlayer player(world, engine->input(), scenes::autoplayTuning);
        // Timed on its own inside the callback, because the frame loop calls it and its cost
        // cannot be separated from outside.
        loop.setInputSource([&] {
            const auto start = std::chrono::steady_clock::now();
            player.feed();
            playerSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        });
        traceProbe probe;
        state.ResumeTiming();

        // Read after the untimed setup, so the CPU figure covers booting, loading and playing, but
        // not building the engine.
        const double cpuStart = cpuSeconds();
        bd::bootLaunchScene(world, scenes::launch);
        GlobalGameManager::instance->currentLevel = longestLevel;
        bool finished = false, ended = false;
        for (int frame = 0; frame < frameLimit && !ended; ++frame) {
            const auto start = std::chrono::steady_clock::now();
            loop.runFrame(frameTime);
            const auto probeStart = std::chrono::steady_clock::now();
            // Must come before the events are read below, since the probe derives the finish and
            // end panel events that steer this loop. Its time counts towards the frame's as well
            // as its own share.
            probe.observe(world);
            const auto end = std::chrono::steady_clock::now();
            probeSeconds += std::chrono::duration<double>(end - probeStart).count();
            const double seconds = std::chrono::duration<double>(end - start).count();
            // The first frame builds the game scene: measured on its own elsewhere.
            if (frame == 0)
                load.add(seconds);
            else
                (finished ? blast : play).add(seconds);
            // Read after the frame's time is filed, so the frame that raises finish still counts
            // as play and the blast starts with the next one.
            for (const bd::FrameEvent& e : world.events()) {
                if (e.kind == eventKind(gameEvent::finish)) finished = true;
                if (e.kind == eventKind(gameEvent::endPanel)) ended = true;
            }
            // Emptied once read, so the next pass does not meet the same events again.
            world.events().clear();
        }
        cpu += cpuSeconds() - cpuStart;
        gameSeconds += world.time().time;
        // One run that hits the frame limit without an end panel is enough to mark the whole
        // benchmark as failed.
        won = won && ended;

        state.PauseTiming();
        // Destroyed here by hand so that tearing the engine down falls in the paused stretch; the
        // game time above has to be read first.
        engine.reset();
        state.ResumeTiming();
    }
    std::filesystem::remove_all(folder);
    if (!won) state.SkipWithError("the built-in player did not reach the end panel");
    // Game time over CPU time: 90 s of play for 3 s of CPU gives 30.
    state.counters["gameSecondsPerCpuSecond"] = cpu > 0.0 ? gameSeconds / cpu : 0.0;
    state.counters["playFrameMeanUs"] = play.meanMicroseconds();
    state.counters["playFrameWorstUs"] = play.worst * 1e6;
    state.counters["blastFrameMeanUs"] = blast.meanMicroseconds();
    state.counters["blastFrameWorstUs"] = blast.worst * 1e6;
    state.counters["loadFrameMeanUs"] = load.meanMicroseconds();
    // The loading frame is counted too, because the player's and probe's sums also include it.
    const double frames = double(load.frames + play.frames + blast.frames);
    state.counters["frames"] = frames / double(state.iterations());
    state.counters["playerFrameMeanUs"] = frames > 0.0 ? playerSeconds / frames * 1e6 : 0.0;
    state.counters["probeFrameMeanUs"] = frames > 0.0 ? probeSeconds / frames * 1e6 : 0.0;
}
// The count is fixed at three whole levels, so the library does not repeat the run to find one of
// its own.
BENCHMARK(BM_WholeLevelWithAutoplay)->Unit(benchmark::kSecond)->Iterations(3);

}  // namespace
