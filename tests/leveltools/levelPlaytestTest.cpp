// boxdive --check-levels DIR --play through the real binary: the static check's lines first,
// then one line a level that read cleanly, with what the built-in player made of it. Every
// shipped level being won is AutoplayWins' (tests/e2e/autoplayTest.cpp).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/runGame.h"
#include "support/tempFolder.h"

namespace fs = std::filesystem;

namespace {

const fs::path workedExample =
    fs::path(BOXDIVE_TEST_DATA_DIR).parent_path() / "tests/level/fixtures/workedExample.json";

TEST(levelPlaytest, reportsEachLevelWonOrNotWithinItsFrames) {
    tempFolder tmp;
    fs::copy_file(workedExample, tmp / "level000.json");
    tmp.write("level001.json", "{ \"setNumber\": 0 }");
    const std::string dir = tmp.path().string();
    struct row {
        long frames;
        std::string level0;  // the start of level000.json's line
        std::string tail;    // the summary
    };
    const row rows[] = {
        {900, dir + "/level000.json: won in 7.1 s, 0 deaths, score ",
         "1 of 2 levels not won by the built-in player (1 not played)\n"},
        {60, dir + "/level000.json: not won after 1.0 s of play, 0 deaths\n",
         "2 of 2 levels not won by the built-in player (1 not played)\n"},
    };
    for (const row& r : rows) {
        const gameRun run = runGame("--check-levels " + quoted(dir) + " --play --frames " + std::to_string(r.frames));
        SCOPED_TRACE(run.output);
        // The broken file fails the check, so the status is 1 either way.
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.output.find(dir + "/level001.json: setNumber: must be between 1 and 1000, got 0\n"),
                  std::string::npos);
        EXPECT_NE(run.output.find(r.level0), std::string::npos);
        EXPECT_NE(run.output.find(dir + "/level001.json: not played: it does not read as a level (its problems are "
                                        "above)\n"),
                  std::string::npos)
            << "a broken level is told, not passed over";
        ASSERT_GE(run.output.size(), r.tail.size());
        EXPECT_EQ(run.output.substr(run.output.size() - r.tail.size()), r.tail);
    }
}

TEST(levelPlaytest, aWonLevelNamesItsClosestCall) {
    tempFolder tmp;
    fs::copy_file(workedExample, tmp / "level000.json");
    const gameRun run = runGame("--check-levels " + quoted(tmp.path().string()) + " --play");
    // The group sweeping set 1 passes the character within a stick's length or two.
    EXPECT_NE(run.output.find("level000.json: won in 7.1 s, 0 deaths, score 914, closest call 1.46 from a TNT stick\n"),
              std::string::npos)
        << run.output;
}

// Every level file of a folder gets a line: played, not played and why, or past a gap; and
// one file is checked and played on its own.
TEST(levelPlaytest, NoLevelFileIsPassedOverInSilence) {
    struct row {
        const char* name;
        std::vector<std::string> files;  // copies of the worked example; "" after a name: a broken file
        std::string target;              // what --check-levels is given, in the folder; "" for the folder
        int status;
        std::vector<std::string> lines;  // each in the output, in this order; DIR/ stands for the folder
    };
    const std::string won = ": won in ";
    const row rows[] = {
        {"a gap",
         {"level000.json", "level001.json", "level003.json"},
         "",
         1,
         {"DIR/level002.json: missing; the levels end at level 1, and level003.json after it is not played\n",
          "DIR/level000.json" + won, "DIR/level001.json" + won, "2 levels won by the built-in player\n"}},
        {"no level 1",
         {"level000.json"},
         "",
         1,
         {"DIR/level001.json: missing; the game always has level 0 (the tutorial) and level 1\n",
          "DIR/level000.json" + won, "DIR/level001.json: not played: missing\n",
          "1 of 2 levels not won by the built-in player (1 not played)\n"}},
        {"one file",
         {"mine.json"},
         "mine.json",
         0,
         {"1 level file OK\n", "DIR/mine.json" + won, "1 level won by the built-in player\n"}},
        {"one broken file",
         {"mine.json", ""},
         "mine.json",
         1,
         {"DIR/mine.json: line 1, column 1: ", "DIR/mine.json: not played: it does not read as a level",
          "1 of 1 level not won by the built-in player (1 not played)\n"}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        tempFolder tmp;
        for (std::size_t i = 0; i < r.files.size(); ++i) {
            if (r.files[i].empty()) continue;
            const bool broken = i + 1 < r.files.size() && r.files[i + 1].empty();
            if (broken)
                tmp.write(r.files[i], "");
            else
                fs::copy_file(workedExample, tmp / r.files[i]);
        }
        const fs::path target = r.target.empty() ? tmp.path() : tmp / r.target;
        const gameRun run = runGame("--check-levels " + quoted(target.string()) + " --play");
        SCOPED_TRACE(run.output);
        EXPECT_EQ(run.status, r.status);
        std::size_t from = 0;
        for (std::string line : r.lines) {
            if (line.rfind("DIR/", 0) == 0) line = tmp.path().string() + line.substr(3);
            const std::size_t at = run.output.find(line, from);
            ASSERT_NE(at, std::string::npos) << line;
            from = at + line.size();
        }
        EXPECT_EQ(run.output.find("level003.json" + won), std::string::npos) << "a level past a gap is not played";
    }
}

}  // namespace
