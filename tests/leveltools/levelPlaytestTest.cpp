// boxdive --check-levels DIR --play through the real binary: the static check's lines first,
// then one line a level that read cleanly, with what the built-in player made of it. Every
// shipped level being won is AutoplayWins' (tests/e2e/autoplayTest.cpp).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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
        {900, dir + "/level000.json: won in 7.1 s, 0 deaths, score ", "1 level won by the built-in player\n"},
        {60, dir + "/level000.json: not won after 1.0 s of play, 0 deaths\n",
         "1 of 1 level not won by the built-in player\n"},
    };
    for (const row& r : rows) {
        const gameRun run = runGame("--check-levels " + quoted(dir) + " --play --frames " + std::to_string(r.frames));
        SCOPED_TRACE(run.output);
        // The broken and the missing files fail the check, so the status is 1 either way.
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.output.find(dir + "/level001.json: setNumber: must be between 1 and 1000, got 0\n"),
                  std::string::npos);
        EXPECT_NE(run.output.find(r.level0), std::string::npos);
        EXPECT_EQ(run.output.find("level001.json: won"), std::string::npos) << "a broken level is not played";
        ASSERT_GE(run.output.size(), r.tail.size());
        EXPECT_EQ(run.output.substr(run.output.size() - r.tail.size()), r.tail);
    }
}

TEST(levelPlaytest, aWonLevelNamesItsClosestCall) {
    tempFolder tmp;
    fs::copy_file(workedExample, tmp / "level000.json");
    const gameRun run = runGame("--check-levels " + quoted(tmp.path().string()) + " --play");
    // The group sweeping set 1 passes the character within a stick's length or two.
    EXPECT_NE(run.output.find("level000.json: won in 7.1 s, 0 deaths, score 884, closest call 1.46 from a TNT stick\n"),
              std::string::npos)
        << run.output;
}

}  // namespace
