// The engine's cost figures as exact instruction counts: `make cost` runs each scenario of this
// program under callgrind (scripts/cost), which dumps a region's counts under its name. Counted
// instructions do not swing with the machine's load, so the figures compare across runs.
//
//   boxdive_cost build    the game scene's first build: load to end of first frame
//   boxdive_cost idle     frames of level 12 with the character at rest
//   boxdive_cost level    level 12 played by the built-in player, launch to end panel, a dump a frame
//   boxdive_cost death    level 12 held into its TNT, and the reload the death brings
//   boxdive_cost next     level 11 played to its end panel, and the reload of its next-level button
//   boxdive_cost heap     heap in use with level 12 loaded (run natively, not under valgrind); the
//                         level then played to its end panel, for massif's peak
//   boxdive_cost pool     the end-of-level floor's 1600 pool requests, and the plain walk instead
//   boxdive_cost saves    the end panel's four saves and its report, on the settings store alone
//
// The game's scenarios run as a player's run does (PlayerRun). Each region prints
// "region NAME frames N" so the report can divide by the frames it spans; the level's frames
// are dumped one by one, named level.play.F and level.blast.F after their frame numbers. A
// scenario that does not reach its end says so on stderr and exits with status 1.
#include <malloc.h>
#include <unistd.h>
#include <valgrind/callgrind.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "../bench/game_pool.h"
#include "../bench/headless_game.h"
#include "platform/app/frame_recorder.h"
#include "platform/app/script.h"
#include "platform/app/script_player.h"
#include "platform/core/log.h"
#include "platform/services/analytics.h"
#include "platform/services/settings_store.h"
#include "platform/ui/button.h"
#include "player/autoPlayer.h"
#include "probe/gameEvent.h"
#include "run/runObservers.h"
#include "scenes/autoplayTuning.h"
#include "scenes/sceneNames.h"

namespace {

constexpr int measuredLevel = 12;
constexpr long frameLimit = 20000;

// Counts from here to the end of the scope, dumped under the region's name.
class Region {
public:
    explicit Region(const char* name) : name_(name) { CALLGRIND_ZERO_STATS; }
    ~Region() {
        CALLGRIND_DUMP_STATS_AT(name_);
        std::printf("region %s frames %d\n", name_, frames);
        std::fflush(stdout);
    }
    Region(const Region&) = delete;
    Region& operator=(const Region&) = delete;
    int frames = 0;

private:
    const char* name_;
};

// What a scenario that ran out of frames, or found the game elsewhere than it should be, says.
int fail(const char* scenario, const std::string& why) {
    std::fprintf(stderr, "boxdive_cost %s: %s\n", scenario, why.c_str());
    return 1;
}

// "... in 20000 frames": what did not happen before the frame limit.
std::string withinLimit(const std::string& what) { return what + " in " + std::to_string(frameLimit) + " frames"; }

// A player's run, as src/main.cpp and the app make one: after each frame the trace probe derives
// the game's events, the look director reads what it saw, the sound and look directors hear the
// frame's events, and the sound is mixed for a speaker (here one that drops the samples). No trace is
// written, so what the recorder does without one is counted as a player pays for it.
class PlayerRun {
public:
    PlayerRun(const std::filesystem::path& saveFolder, int level) : game_(saveFolder) {
        bd::Engine& engine = *game_.engine;
        observers_.wire(hooks_, [this](const bd::FrameEvents& events) {
            for (const bd::FrameEvent& event : events) {
                finished_ = finished_ || event.kind == eventKind(gameEvent::finish);
                endPanel_ = endPanel_ || event.kind == eventKind(gameEvent::endPanel);
                died_ = died_ || event.kind == eventKind(gameEvent::died);
            }
        });
        engine.audio().addSampleOutput([](const std::int16_t*, std::size_t) {});
        game_.boot(level);
        recorder_ = std::make_unique<bd::FrameRecorder>(engine, hooks_, options_, world().loadCount(), nullptr, false);
    }

    void frame() {
        game_.frame();
        recorder_->endFrame(framesRun_++);
    }
    // Runs frames until `done` says so after one, at most up to the frame limit.
    template <class Done>
    bool runUntil(Done done) {
        while (framesRun_ < frameLimit) {
            frame();
            if (done()) return true;
        }
        return false;
    }
    // The sound director synthesizes its bank in the first frame it hears: start-up, which the
    // whole level counts (launch to end panel), not the scene's build.
    void loadSoundBank() { observers_.hearNothing(engine()); }
    void setInputSource(std::function<void()> feed) { game_.loop->setInputSource(std::move(feed)); }
    void autoplay() {
        player_ = std::make_unique<autoPlayer>(world(), game_.engine->input(), scenes::autoplayTuning);
        setInputSource([this] { player_->feed(); });
    }

    bd::World& world() { return game_.world(); }
    bd::Engine& engine() { return *game_.engine; }
    long framesRun() const { return framesRun_; }
    // What the events of the frames so far held.
    bool finished() const { return finished_; }
    bool endPanel() const { return endPanel_; }
    bool died() const { return died_; }

private:
    benchgame::HeadlessGame game_;
    bd::CommandLine options_;
    bd::GameHooks hooks_;
    runObservers observers_{false};
    std::unique_ptr<bd::FrameRecorder> recorder_;
    std::unique_ptr<autoPlayer> player_;
    long framesRun_ = 0;
    bool finished_ = false, endPanel_ = false, died_ = false;
};

std::filesystem::path scratchFolder() {
    auto path = std::filesystem::temp_directory_path() / ("boxdive-cost-" + std::to_string(::getpid()));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    return path;
}

int build(const std::filesystem::path& folder) {
    PlayerRun run(folder, measuredLevel);
    run.loadSoundBank();
    const int loads = run.world().loadCount();
    {
        Region region("build");
        run.frame();
        region.frames = 1;
    }
    if (run.world().loadCount() != loads + 1 || run.world().sceneName() != scenes::game)
        return fail("build", "the first frame did not build " + std::string(scenes::game));
    return 0;
}

int idle(const std::filesystem::path& folder) {
    PlayerRun run(folder, measuredLevel);
    // The build and the first frames settle what comes to rest (the start screen, the camera).
    for (int i = 0; i < 60; ++i) run.frame();
    Region region("idle");
    for (; region.frames < 120; ++region.frames) run.frame();
    return 0;
}

// Every frame is dumped on its own, so the report finds the worst one and can total the rest.
int level() {
    CALLGRIND_ZERO_STATS;
    // The save folder is made before counting starts and dropped after it ends.
    const auto folder = scratchFolder();
    CALLGRIND_ZERO_STATS;
    bool ended = false;
    {
        PlayerRun run(folder, measuredLevel);
        run.autoplay();
        run.frame();
        CALLGRIND_DUMP_STATS_AT("level.start");
        char name[40];
        while (!ended && run.framesRun() < frameLimit) {
            std::snprintf(name, sizeof name, "level.%s.%ld", run.finished() ? "blast" : "play", run.framesRun());
            CALLGRIND_ZERO_STATS;
            run.frame();
            CALLGRIND_DUMP_STATS_AT(name);
            ended = run.endPanel();
        }
        CALLGRIND_ZERO_STATS;
    }
    std::filesystem::remove_all(folder);
    if (!ended) return fail("level", withinLimit("the built-in player did not reach the end panel"));
    std::printf("level ended\n");
    return 0;
}

// Measures the frame that carries out the scene load the run asks for next.
int reload(const char* scenario, PlayerRun& run, const char* regionName) {
    const int loads = run.world().loadCount();
    if (!run.runUntil([&] { return run.world().loadPending(); }))
        return fail(scenario, withinLimit("no reload was asked for"));
    {
        Region region(regionName);
        run.frame();
        region.frames = 1;
    }
    if (run.world().loadCount() != loads + 1 || run.world().sceneName() != scenes::game)
        return fail(scenario, "the reload did not build " + std::string(scenes::game));
    return 0;
}

// Held from the start the character falls through the tower into its first TNT.
int death(const std::filesystem::path& folder) {
    PlayerRun run(folder, measuredLevel);
    bd::ScriptParseResult script = bd::parseScript("0.5 press 540 960\n", "death");
    bd::ScriptPlayer finger(std::move(script.lines), run.world(), run.engine().input());
    run.setInputSource([&] { finger.feed(); });
    if (!run.runUntil([&] { return run.died(); })) return fail("death", withinLimit("the held fall did not die"));
    return reload("death", run, "reload.death");
}

// The level before the measured one, won; its end panel's next-level button brings level 12.
int next(const std::filesystem::path& folder) {
    PlayerRun run(folder, measuredLevel - 1);
    run.autoplay();
    if (!run.runUntil([&] { return run.endPanel(); }))
        return fail("next", withinLimit("the built-in player did not reach the end panel"));
    bd::Button* button = bd::findActiveButton(run.world(), "nextLevelBtn");
    if (!button) return fail("next", "the end panel shows no nextLevelBtn");
    // Tapped as a script taps it, where the frame gathers its input.
    bool tapped = false;
    run.setInputSource([&] {
        if (!tapped) button->click();
        tapped = true;
    });
    if (const int status = reload("next", run, "reload.next")) return status;
    if (GlobalGameManager::instance->currentLevel != measuredLevel)
        return fail("next", "the next level is " + std::to_string(GlobalGameManager::instance->currentLevel));
    return 0;
}

// Natively, the heap with the level loaded; under massif (scripts/cost), its peak over the level.
int heap(const std::filesystem::path& folder) {
    PlayerRun run(folder, measuredLevel);
    run.autoplay();
    run.frame();
    const struct mallinfo2 info = mallinfo2();
    const std::size_t inUse = info.uordblks + info.hblkhd;
    const std::size_t objects = run.world().objectCount();
    std::printf("heap bytes %zu objects %zu\n", inUse, objects);
    if (!run.runUntil([&] { return run.endPanel(); }))
        return fail("heap", withinLimit("the built-in player did not reach the end panel"));
    std::printf("heap ended\n");
    return 0;
}

void pool() {
    benchpool::GamePool game;
    const auto request = [](ObjectPooler& p) { return p.GetPooledObject(benchpool::eolBoxLayer); };
    const auto walk = [](ObjectPooler& p) { return benchpool::linearWalk(p, benchpool::eolBoxLayer); };
    // Once through first, as a level has laid out a floor before.
    benchpool::takeBoxes(game, request);
    game.freeBoxes();
    {
        Region region("pool.requests");
        benchpool::takeBoxes(game, request);
        region.frames = 1;
    }
    game.freeBoxes();
    {
        Region region("pool.walk");
        benchpool::takeBoxes(game, walk);
        region.frames = 1;
    }
}

void saves(const std::filesystem::path& folder) {
    bd::SettingsStore store(folder / "progress.db");
    bd::Analytics analytics(store);
    store.setInt("highScore_3", 1);  // the file and its tables made before counting
    Region region("saves.endPanel");
    for (; region.frames < 100; ++region.frames) {
        const int round = region.frames;
        store.setInt("highScore_3", 1000 + round);
        analytics.levelFinished("LV_3", true, 1000 + round, 30.0);
        store.setInt("coinsNumber", 5000 + round);
        store.setInt("unlockedLevelNumber", 4);
        store.setInt("timesPlayed", round);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::string scenario = argc > 1 ? argv[1] : "";
    bd::Log::setQuiet(true);
    if (scenario == "level") return level();
    const auto folder = scratchFolder();
    int status = 0;
    if (scenario == "build")
        status = build(folder);
    else if (scenario == "idle")
        status = idle(folder);
    else if (scenario == "death")
        status = death(folder);
    else if (scenario == "next")
        status = next(folder);
    else if (scenario == "heap")
        status = heap(folder);
    else if (scenario == "pool")
        pool();
    else if (scenario == "saves")
        saves(folder);
    else {
        std::fprintf(stderr, "usage: boxdive_cost build|idle|level|death|next|heap|pool|saves\n");
        status = 2;
    }
    std::filesystem::remove_all(folder);
    return status;
}
