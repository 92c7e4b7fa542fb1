// A level past the shipped ones, level013.json in a data folder of its own, plays everywhere a
// shipped level does, through the real binary; and a gap in the numbers ends the levels.
#include <gtest/gtest.h>

#include <string>

#include "platform/services/settings_store.h"
#include "support/levelFolder.h"
#include "support/runGame.h"
#include "support/tempFolder.h"

namespace {

// Starts with a space so that it can be added straight after another argument.
std::string dataOption(const std::filesystem::path& data) { return " --data " + quoted(data.string()); }

TEST(LevelsPastTheShipped, LevelThirteenIsAutoplayedToItsEndPanelWhichGoesHome) {
    tempFolder tmp;
    const auto data = dataFolderWith(tmp / "data", levelsUpTo(13));
    const std::string save = (tmp / "progress.db").string();
    const std::string trace = (tmp / "trace.jsonl").string();
    // There is no frame limit: the run lasts until the end panel appears, so a player that never
    // got there would not end it.
    const gameRun run = runGame("--headless --autoplay --level 13 --until end_panel --save " + quoted(save) +
                                    dataOption(data) + " --trace " + quoted(trace),
                                trace);
    ASSERT_EQ(run.status, 0) << run.output;
    ASSERT_EQ(run.events("level_loaded").size(), 1u);
    EXPECT_EQ(run.events("level_loaded")[0]["file"], "level013.json");
    EXPECT_EQ(run.trace[0]["hud"]["level"], "LV 13");
    EXPECT_TRUE(run.events("died").empty());
    const auto panels = run.events("end_panel");
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_EQ(panels[0]["button"], "goHomeBtn") << "the data folder's last level";
    // Opened once the game has exited, so it reads what was really stored. The fallback of -1
    // keeps a missing key from passing as a value; 14 is one past the level just won.
    bd::SettingsStore store(save);
    EXPECT_EQ(store.getInt("highScore_13", -1), panels[0]["score"].get<int>());
    EXPECT_EQ(store.getInt("unlockedLevelNumber", -1), 14);
}

TEST(LevelsPastTheShipped, TheCheckerPlaysEveryLevelOfTheFolder) {
    tempFolder tmp;
    const auto dir = dataFolderWith(tmp / "data", levelsUpTo(13)) / "levels";
    const gameRun run = runGame("--check-levels " + quoted(dir.string()) + " --play");
    EXPECT_EQ(run.status, 0) << run.output;
    // Level 13 is a copy of level 1 and plays as it does.
    const auto lineOf = [&](const char* name) {
        const std::string head = (dir / name).string() + ": ";
        const std::size_t at = run.output.find(head);
        return at == std::string::npos
                   ? std::string("(none)")
                   : run.output.substr(at + head.size(), run.output.find('\n', at) - at - head.size());
    };
    EXPECT_EQ(lineOf("level013.json").rfind("won in ", 0), 0u) << run.output;
    // Only the part after the path is compared, because the two paths differ.
    EXPECT_EQ(lineOf("level013.json"), lineOf("level001.json"));
    EXPECT_NE(run.output.find("14 levels won by the built-in player\n"), std::string::npos) << run.output;
}

// --level takes the folder's levels and no other; a gap is told once, whatever is asked.
TEST(LevelsPastTheShipped, TheLevelOptionTakesTheFoldersLevels) {
    struct row {
        const char* name;
        std::vector<int> levels;  // empty: the shipped folder
        int level;
        int status;
        std::string said;  // in the output; DIR/ stands for the data folder's levels/
    };
    // Both file names belong to one sentence: the one that is missing and the later one that is
    // left out because of it.
    const std::string gap =
        "DIR/level004.json: missing; the levels end at level 3, and level005.json after it is not played";
    const row rows[] = {
        {"the shipped levels end at 12", {}, 13, 2, "boxdive: --level 13: levels are 0 (the tutorial) to 12\n"},
        {"a fourteenth level", levelsUpTo(13), 13, 0, ""},
        {"past the fourteenth", levelsUpTo(13), 14, 2, "boxdive: --level 14: levels are 0 (the tutorial) to 13\n"},
        {"before a gap", {0, 1, 2, 3, 5}, 3, 0, gap},
        {"past a gap", {0, 1, 2, 3, 5}, 5, 2, "boxdive: --level 5: levels are 0 (the tutorial) to 3\n"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        tempFolder tmp;
        // An empty list adds no --data option, so that row runs on the data the game finds by
        // itself.
        const std::string data = r.levels.empty() ? "" : dataOption(dataFolderWith(tmp / "data", r.levels));
        const std::string trace = (tmp / "trace.jsonl").string();
        const gameRun run = runGame("--headless --frames 2 --level " + std::to_string(r.level) + " --save " +
                                        quoted((tmp / "progress.db").string()) + data + " --trace " + quoted(trace),
                                    trace);
        EXPECT_EQ(run.status, r.status) << run.output;
        std::string said = r.said;
        // Dropping three characters keeps the slash, so DIR/level004.json becomes the temporary
        // folder's data/levels/level004.json.
        if (said.rfind("DIR/", 0) == 0) said = (tmp / "data/levels").string() + said.substr(3);
        // An empty text is found at position 0, so a row that expects no message passes here. The
        // search for a second copy is skipped for it, since an empty text would be found again.
        const std::size_t at = run.output.find(said);
        EXPECT_NE(at, std::string::npos) << run.output;
        if (!r.said.empty()) {
            EXPECT_EQ(run.output.find(said, at + 1), std::string::npos) << "told once";
        }
        // The two rows with a gap are the ones whose list has five levels. Equal first and last
        // positions mean that the name does not occur twice, and this covers the refused row as
        // well, where the expected text is only the refusal.
        if (r.levels.size() == 5) {
            EXPECT_EQ(run.output.find("level004.json"), run.output.rfind("level004.json")) << "the gap is told once";
        }
        if (r.status == 0) {
            ASSERT_EQ(run.events("level_loaded").size(), 1u) << run.output;
            // Pads the number to three digits: 3 gives level003.json and 13 gives level013.json.
            // Two cases are enough while the table stays below level 100.
            EXPECT_EQ(run.events("level_loaded")[0]["file"],
                      "level" + std::string(r.level < 10 ? "00" : "0") + std::to_string(r.level) + ".json");
        }
    }
}

}  // namespace
