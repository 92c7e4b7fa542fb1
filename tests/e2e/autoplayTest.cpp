// The built-in player wins every shipped level from a fresh save, through the real binary, and
// the save then holds that level's progress.
#include <gtest/gtest.h>

#include <string>

#include "platform/app/event_types.h"
#include "platform/services/settings_store.h"
#include "probe/traceProbe.h"
#include "support/runGame.h"
#include "support/tempFolder.h"

namespace {

class AutoplayWins : public ::testing::TestWithParam<int> {};

TEST_P(AutoplayWins, ReachesTheEndPanelWithoutDyingAndSavesTheLevel) {
    const int level = GetParam();
    tempFolder tmp;
    const std::string save = (tmp / "progress.db").string();
    const std::string trace = (tmp / "trace.jsonl").string();
    const gameRun run = runGame("--headless --autoplay --level " + std::to_string(level) +
                                    " --until end_panel --save " + quoted(save) + " --trace " + quoted(trace),
                                trace);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(run.events("died").empty());
    ASSERT_EQ(run.events("finish").size(), 1u);
    const auto panels = run.events("end_panel");
    ASSERT_EQ(panels.size(), 1u);
    const int score = panels[0]["score"].get<int>();
    EXPECT_GT(score, 0);
    EXPECT_EQ(panels[0]["best"].get<int>(), score);
    // The last level has no next one: its panel offers the way home.
    EXPECT_EQ(panels[0]["button"], level == 12 ? "goHomeBtn" : "nextLevelBtn");

    bd::SettingsStore store(save);
    EXPECT_EQ(store.getInt("highScore_" + std::to_string(level), -1), score);
    EXPECT_EQ(store.getInt("coinsNumber", -1), run.trace.back()["coins"].get<int>());
    EXPECT_EQ(store.getInt("timesPlayed", -1), 1);
    // The tutorial unlocks nothing; every other level opens the next (13 after the last).
    EXPECT_EQ(store.getInt("unlockedLevelNumber", 1), level == 0 ? 1 : level + 1);
    EXPECT_EQ(store.getInt("isDay", 1), 1);

    // Every event a whole level shows is one that --until accepts.
    for (const auto& line : run.trace)
        for (const auto& e : line["events"])
            ASSERT_EQ(bd::unknownUntilEvent(e["type"], traceProbe::eventTypes()), "") << e.dump();
}

INSTANTIATE_TEST_SUITE_P(EveryShippedLevel, AutoplayWins, ::testing::Range(0, 13));

}  // namespace
