// The level designer's options: what they read and the combinations refused by name.
#include <gtest/gtest.h>

#include "platform/app/command_line.h"

namespace {

TEST(LevelToolOptions, AreRead) {
    // --night is accepted here because a level map is being drawn; alone it is refused in the test
    // below.
    const auto map = bd::parseCommandLine({"--level-map", "3", "--out", "m.png", "--night"});
    ASSERT_EQ(map.error, "");
    EXPECT_EQ(map.options.levelMap, "3");
    EXPECT_EQ(map.options.outFile, "m.png");
    EXPECT_TRUE(map.options.night);

    // "dir" is taken as the folder because it is not an option, and --frames may go along with
    // --play.
    const auto play = bd::parseCommandLine({"--check-levels", "dir", "--play", "--frames", "60"});
    ASSERT_EQ(play.error, "");
    EXPECT_EQ(play.options.checkLevelsDir, "dir");
    EXPECT_TRUE(play.options.play);

    const auto watch = bd::parseCommandLine({"--watch", "--level", "2"});
    ASSERT_EQ(watch.error, "");
    EXPECT_TRUE(watch.options.watch);
}

// The name looked for is the option that is missing or in the way: a map without a file names
// --out, and --out without a map names --level-map.
TEST(LevelToolOptions, ContradictionsAreRefusedByName) {
    struct row {
        std::vector<std::string> args;
        std::string named;
    };
    const row rows[] = {
        {{"--level-map"}, "--level-map"}, {{"--level-map", "3"}, "--out"}, {{"--out", "m.png"}, "--level-map"},
        {{"--night"}, "--level-map"},     {{"--play"}, "--check-levels"},  {{"--watch", "--headless"}, "--headless"},
    };
    for (const row& r : rows) {
        const auto result = bd::parseCommandLine(r.args);
        // An accepted row has an empty error, so the search fails for it too.
        EXPECT_NE(result.error.find(r.named), std::string::npos) << r.args[0] << ": " << result.error;
    }
}

}  // namespace
