// The engine's cost figures as exact instruction counts: `make cost` runs each scenario of this
// program under callgrind (scripts/cost), which dumps a region's counts under its name. Counted
// instructions do not swing with the machine's load, so the figures compare across runs.
//
//   boxdive_cost build    the game scene's first build (load to end of first frame), then a reload
//   boxdive_cost idle     frames of level 12 with the character at rest
//   boxdive_cost level    level 12 played by the built-in player, launch to end panel
//   boxdive_cost heap     heap in use with level 12 loaded (run natively, not under valgrind)
//   boxdive_cost pool     the end-of-level floor's 1600 pool requests, and the plain walk instead
//   boxdive_cost saves    the end panel's four saves and its report, on the settings store alone
//
// Each region prints "region NAME frames N" so the report can divide by the frames it spans.
#include <malloc.h>
#include <unistd.h>
#include <valgrind/callgrind.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "../bench/game_pool.h"
#include "../bench/headless_game.h"
#include "platform/core/log.h"
#include "platform/services/analytics.h"
#include "platform/services/settings_store.h"
#include "player/autoPlayer.h"
#include "probe/traceProbe.h"
#include "scenes/autoplayTuning.h"
#include "scenes/sceneNames.h"

namespace {

constexpr int measuredLevel = 12;
constexpr int frameLimit = 20000;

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

struct Game : benchgame::HeadlessGame {
    using HeadlessGame::HeadlessGame;
    void boot() { HeadlessGame::boot(measuredLevel); }
};

std::filesystem::path scratchFolder() {
    auto path = std::filesystem::temp_directory_path() / ("boxdive-cost-" + std::to_string(::getpid()));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    return path;
}

void build(const std::filesystem::path& folder) {
    Game game(folder);
    game.boot();
    {
        Region region("build");
        game.frame();
        region.frames = 1;
    }
    for (int i = 0; i < 30; ++i) game.frame();
    {
        Region region("reload");
        game.engine->world().loadScene(scenes::game);
        game.frame();
        region.frames = 1;
    }
}

void idle(const std::filesystem::path& folder) {
    Game game(folder);
    game.boot();
    // The build and the first frames settle what comes to rest (the start screen, the camera).
    for (int i = 0; i < 60; ++i) game.frame();
    Region region("idle");
    for (; region.frames < 120; ++region.frames) game.frame();
}

void level(const std::filesystem::path& folder) {
    auto region = std::make_unique<Region>("level.start");
    Game game(folder);
    autoPlayer player(game.engine->world(), game.engine->input(), scenes::autoplayTuning);
    game.loop->setInputSource([&] { player.feed(); });
    traceProbe probe;
    game.boot();
    bool finished = false, ended = false;
    for (int frame = 0; frame < frameLimit && !ended; ++frame) {
        game.frame();
        nlohmann::ordered_json line;
        probe.fill(game.engine->world(), line);
        ++region->frames;
        if (frame == 0) {
            region.reset();
            region = std::make_unique<Region>("level.play");
        }
        for (const auto& e : game.engine->world().events().take()) {
            const std::string type = e.value("type", "");
            if (type == "finish" && !finished) {
                finished = true;
                region.reset();
                region = std::make_unique<Region>("level.blast");
            }
            if (type == "end_panel") ended = true;
        }
    }
    region.reset();
    if (!ended) std::printf("error: the built-in player did not reach the end panel\n");
}

void heap(const std::filesystem::path& folder) {
    Game game(folder);
    game.boot();
    game.frame();
    const struct mallinfo2 info = mallinfo2();
    const std::size_t inUse = info.uordblks + info.hblkhd;
    const std::size_t objects = game.engine->world().objectCount();
    std::printf("heap bytes %zu objects %zu\n", inUse, objects);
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
    const auto folder = scratchFolder();
    if (scenario == "build")
        build(folder);
    else if (scenario == "idle")
        idle(folder);
    else if (scenario == "level")
        level(folder);
    else if (scenario == "heap")
        heap(folder);
    else if (scenario == "pool")
        pool();
    else if (scenario == "saves")
        saves(folder);
    else {
        std::fprintf(stderr, "usage: boxdive_cost build|idle|level|heap|pool|saves\n");
        return 2;
    }
    std::filesystem::remove_all(folder);
    return 0;
}
