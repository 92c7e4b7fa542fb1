// A reloaded scene is indistinguishable from a freshly built one: a game that reloads its
// scene in the middle of play (boxes breaking, pieces flying with their put-back due,
// routines running) and a fresh start from the same save and the same random state give the
// same trace from the load on.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "player/autoPlayer.h"
#include "probe/traceProbe.h"
#include "scenes/autoplayTuning.h"
#include "support/gameHarness.h"
#include "support/tempFolder.h"

namespace {

constexpr int level = 3;
constexpr int framesBeforeReload = 240;
constexpr int framesAfterLoad = 360;

// The trace lines of the next frames, played by a built-in player that starts with them;
// frame numbers, clocks and the load count are left out.
std::vector<std::string> traceOfNextFrames(gameHarness& game, int frames) {
    traceProbe probe;
    autoPlayer player(game.world(), game.engine->input(), scenes::autoplayTuning);
    std::vector<std::string> lines;
    for (int i = 0; i < frames; ++i) {
        player.feed();
        game.loop->runFrame(1.0f / 60.0f);
        nlohmann::ordered_json line;
        line["dt"] = game.world().time().deltaTime;
        line["scene"] = game.world().sceneName();
        probe.observe(game.world());
        probe.fill(game.world(), line);
        line["events"] = takeTracedEvents(game.world());
        lines.push_back(line.dump());
    }
    return lines;
}

// Plays at least `frames` frames and on until the finger is up: input is the player's, not
// the scene's, and the fresh start has none held.
void playUntilTheFingerIsUp(gameHarness& game, int frames) {
    autoPlayer player(game.world(), game.engine->input(), scenes::autoplayTuning);
    for (int i = 0; i < frames || game.engine->input().touchCount() > 0; ++i) {
        ASSERT_LT(i, frames + 600) << "the finger stays down";
        player.feed();
        game.loop->runFrame(1.0f / 60.0f);
        game.world().events().clear();
    }
}

void bootAtLevel(gameHarness& game) {
    game.boot();
    game.manager().currentLevel = level;
    game.world().events().clear();  // the launch scene's own
}

}  // namespace

TEST(Reload, AReloadedSceneIsTheSceneAFreshStartBuilds) {
    tempFolder tmp;
    std::vector<std::string> reloaded;
    bd::Random randomAtLoad;
    {
        gameHarness game(tmp / "played.db");
        bootAtLevel(game);
        playUntilTheFingerIsUp(game, framesBeforeReload);
        ASSERT_GT(game.world().delayedCalls().size() + game.world().routines().runningCount(), 0u)
            << "the reload should find calls and routines under way";
        // The save as it is when the scene goes: each write is its own commit.
        std::filesystem::copy_file(tmp / "played.db", tmp / "fresh.db");
        game.world().loadScene(scenes::game);
        randomAtLoad = game.world().random();
        reloaded = traceOfNextFrames(game, framesAfterLoad);
    }
    std::vector<std::string> fresh;
    {
        gameHarness game(tmp / "fresh.db");
        bootAtLevel(game);
        game.world().random() = randomAtLoad;
        fresh = traceOfNextFrames(game, framesAfterLoad);
    }
    ASSERT_EQ(reloaded.size(), fresh.size());
    for (std::size_t i = 0; i < fresh.size(); ++i)
        ASSERT_EQ(reloaded[i], fresh[i]) << "frame " << i << " after the load";
}
