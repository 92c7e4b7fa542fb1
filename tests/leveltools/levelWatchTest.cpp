// --watch on the real game, headless, the watch polled once a frame as the window does: a good
// edit reloads the scene as a retry does, a broken one is shown and keeps the last good tower,
// also across a retry, and fixing it reloads again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "leveltools/levelWatch.h"
#include "probe/traceProbe.h"
#include "support/gameHarness.h"
#include "support/tempFolder.h"
#include "world/worldGenerator.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

class watchedGame {
public:
    explicit watchedGame(const tempFolder& tmp) : game(tmp / "progress.db", tmp / "data") {
        game.boot();
        watch = std::make_unique<levelWatch>(game.world());
    }

    // Runs frames until an event of `type` comes (or `frames` pass); the events seen, by type.
    std::vector<json> runUntil(const std::string& type, int frames) {
        std::vector<json> seen;
        for (int i = 0; i < frames; ++i) {
            lines = watch->poll();
            game.loop->runFrame(1.0f / 60.0f);
            probe.observe(game.world());
            bool found = false;
            for (auto& e : takeTracedEvents(game.world())) {
                found = found || e.value("type", "") == type;
                seen.push_back(e);
            }
            if (found) break;
        }
        return seen;
    }

    static std::vector<json> ofType(const std::vector<json>& events, const std::string& type) {
        std::vector<json> out;
        for (const auto& e : events)
            if (e.value("type", "") == type) out.push_back(e);
        return out;
    }

    gameHarness game;
    std::unique_ptr<levelWatch> watch;
    traceProbe probe;
    std::vector<std::string> lines;
};

TEST(levelWatch, reloadsGoodEditsAndKeepsTheLastGoodTowerThroughBrokenOnes) {
    tempFolder tmp;
    fs::create_directories(tmp / "data/levels");
    for (const auto& entry : fs::directory_iterator(fs::path(BOXDIVE_TEST_DATA_DIR) / "levels"))
        fs::copy_file(entry.path(), tmp / "data/levels" / entry.path().filename());
    const fs::path file = tmp / "data/levels/level001.json";
    json level = json::parse(std::ifstream(file));
    ASSERT_EQ(level["setNumber"], 3);
    // Each edit changes the file's length too, so no clock's grain can hide it.
    int edits = 0;
    const auto save = [&](int setNumber) {
        ++edits;
        level["setNumber"] = setNumber;
        std::ofstream(file, std::ios::trunc) << level.dump(2) << std::string(edits, '\n');
    };

    watchedGame w(tmp);
    auto events = w.runUntil("level_loaded", 60);
    ASSERT_EQ(watchedGame::ofType(events, "level_loaded").size(), 1u);
    w.runUntil("", 30);
    EXPECT_TRUE(w.lines.empty());

    // A good edit, a broken one, a retry while it is broken, the fix.
    save(2);
    events = w.runUntil("level_loaded", 180);
    ASSERT_EQ(watchedGame::ofType(events, "level_loaded").size(), 1u) << "a good edit reloads the level";
    EXPECT_EQ(watchedGame::ofType(events, "level_loaded")[0]["sets"], 2);
    EXPECT_EQ(watchedGame::ofType(events, "analytics").size(), 1u) << "reported started again, as a retry is";
    EXPECT_TRUE(w.lines.empty());

    save(0);
    events = w.runUntil("scene_loaded", 180);
    EXPECT_TRUE(watchedGame::ofType(events, "scene_loaded").empty()) << "a broken edit reloads nothing";
    ASSERT_GE(w.lines.size(), 3u);
    EXPECT_EQ(w.lines[0], file.string() + ":");
    EXPECT_EQ(w.lines[1], "  setNumber: must be between 1 and 1000, got 0");
    EXPECT_EQ(w.lines.back(), "the last good tower stays until the file reads cleanly");
    EXPECT_EQ(worldGenerator::instance->numberOfSets, 2);

    w.game.manager().reloadScene();
    events = w.runUntil("level_error", 180);
    ASSERT_EQ(watchedGame::ofType(events, "level_error").size(), 1u) << "the retry still reports the broken file";
    EXPECT_EQ(worldGenerator::instance->numberOfSets, 2) << "and lays out the last good tower";

    save(3);
    events = w.runUntil("level_loaded", 180);
    ASSERT_EQ(watchedGame::ofType(events, "level_loaded").size(), 1u);
    EXPECT_EQ(watchedGame::ofType(events, "level_loaded")[0]["sets"], 3);
    EXPECT_TRUE(w.lines.empty());
}

}  // namespace
