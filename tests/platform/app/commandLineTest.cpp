// The window's and the picture's options: what combinations mean and which are refused.
#include <gtest/gtest.h>

#include "platform/app/command_line.h"

namespace {

// Takes the arguments without a program name in front.
bd::CommandLineResult parse(std::vector<std::string> args) { return bd::parseCommandLine(args); }

TEST(CommandLine, WindowAndPictureOptionsAreRead) {
    // Frame 0 is a valid frame to picture, so the option must not take 0 for "not given".
    const auto sized = parse({"--window", "720x1280", "--screenshot", "a.png", "--at-frame", "0"});
    ASSERT_EQ(sized.error, "");
    EXPECT_EQ(sized.options.windowWidth, 720);
    EXPECT_EQ(sized.options.windowHeight, 1280);
    EXPECT_FALSE(sized.options.fullscreen);
    EXPECT_EQ(sized.options.screenshotFile, "a.png");
    EXPECT_EQ(sized.options.atFrame, 0);

    const auto full = parse({"--fullscreen", "--script", "s.txt"});
    ASSERT_EQ(full.error, "");
    EXPECT_TRUE(full.options.fullscreen);
    // The size stays empty when none was asked for, so fullscreen and a chosen window size can be
    // told apart.
    EXPECT_FALSE(full.options.windowWidth.has_value());

    // A picture of a headless run, with a script or the built-in player, inside the run's frames.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"--headless", "--screen", "300x500", "--screenshot", "b.png", "--at-frame", "9", "--frames", "10"},
             {"--headless", "--script", "s.txt", "--screenshot", "b.png", "--at-frame", "5"},
             {"--autoplay", "--screenshot", "b.png", "--at-frame", "5", "--until", "died"},
         }) {
        const auto r = parse(args);
        // args[1] differs in the three cases, so it is enough to tell which one failed.
        EXPECT_EQ(r.error, "") << args[1];
    }
}

// Each row needs only a part of the message: the option the user has to look at. For a missing
// partner that is the one not typed, so a screenshot alone must name --at-frame, and --at-frame
// alone must name --screenshot.
TEST(CommandLine, ContradictoryWindowAndPictureOptionsAreRefusedByName) {
    struct row {
        std::vector<std::string> args;
        std::string named;
    };
    // Frames count from 0, so with --frames 10 the last one is 9: a picture at 10 is refused here,
    // while the test above accepts 9. An option that needs a value does not take the next option
    // for it, which is why --screenshot followed by --at-frame is an error about --screenshot. The
    // last rows hold control characters and 300 dashes, which must come back escaped or cut.
    const std::vector<row> rows = {
        {{"--window"}, "--window"},
        {{"--window", "540"}, "--window"},
        {{"--window", "0x960"}, "--window"},
        {{"--window", "540x-960"}, "--window"},
        {{"--window", "540x960x2"}, "--window"},
        {{"--window", "99999x960"}, "--window"},
        {{"--window", "540x960", "--fullscreen"}, "--fullscreen"},
        {{"--headless", "--window", "540x960"}, "--headless"},
        {{"--fullscreen", "--headless"}, "--headless"},
        {{"--screenshot", "a.png"}, "--at-frame"},
        {{"--at-frame", "3"}, "--screenshot"},
        {{"--screenshot", "--at-frame", "3"}, "--screenshot"},
        {{"--screenshot", "a.png", "--at-frame", "-1"}, "--at-frame"},
        {{"--screenshot", "a.png", "--at-frame", "ten"}, "--at-frame"},
        {{"--screenshot", "a.png", "--at-frame", "10", "--frames", "10"}, "--frames 10"},
        // What the user typed comes back printable and short, on the one line.
        {{"--x\nrm -rf\x1b[2J"}, "'--x\\x0arm -rf\\x1b[2J'"},
        {{"--until", "landed:\n"}, "landed:\\x0a"},
        {{std::string(300, '-')}, "---..."},
    };
    for (const row& r : rows) {
        const auto result = parse(r.args);
        std::string line;
        for (const auto& a : r.args) line += a + " ";
        // The error is searched, not compared, so the wording may change as long as the name stays
        // in it.
        EXPECT_NE(result.error.find(r.named), std::string::npos) << line << "-> '" << result.error << "'";
        // A raw line break from the arguments would split the message, so this holds for each row,
        // not just for those that contain one.
        EXPECT_EQ(result.error.find('\n'), std::string::npos) << line;
    }
}

// Here the whole message is pinned, so a change of wording in the parser has to be made in this
// table too.
TEST(CommandLine, EachOptionSaysWhatItNeeds) {
    struct row {
        std::vector<std::string> args;
        std::string error;
    };
    // The rows sit on the edges of what is accepted: a --dt of 0 fails though the upper end, 1, is
    // allowed, "nan" fails though it can be read as a float, and a count of 0 is not a positive
    // one. An empty value for --level-map gets the same message as a bad one. "--levels" is an
    // unknown option and not a loose spelling of --level.
    const std::vector<row> rows = {
        {{"--level"}, "--level needs a level number"},
        {{"--level", "three"}, "--level needs a level number"},
        {{"--seed", "-1"}, "--seed needs a non-negative integer"},
        {{"--screen", "1080"}, "--screen needs a size WxH, e.g. 1080x1920"},
        {{"--dt", "0"}, "--dt needs a frame time in seconds, above 0 and at most 1"},
        {{"--dt", "nan"}, "--dt needs a frame time in seconds, above 0 and at most 1"},
        {{"--frames", "-5"}, "--frames needs a non-negative frame count"},
        {{"--until", "--headless"}, "--until needs EVENT or EVENT:COUNT"},
        {{"--until", ":2"}, "--until needs an event type"},
        {{"--until", "landed:0"}, "--until landed:0: COUNT must be a positive integer"},
        {{"--save", "--headless"}, "--save needs a file"},
        {{"--audio"}, "--audio needs a file (FILE.wav)"},
        {{"--level-map", ""}, "--level-map needs a level number or a level file"},
        {{"--level-map", "3"}, "--level-map needs --out FILE.png"},
        {{"--out", "a.png"}, "--out goes with --level-map"},
        {{"--play"}, "--play goes with --check-levels"},
        {{"--watch", "--headless"}, "--watch works in the window, not with --headless"},
        {{"--script", "s.txt", "--autoplay"}, "--script and --autoplay cannot be used together"},
        {{"--levels"}, "unknown option '--levels' (see --help)"},
    };
    for (const row& r : rows) {
        std::string line;
        for (const auto& a : r.args) line += a + " ";
        // Compared in full, so an accepted row fails as well: its error would be empty.
        EXPECT_EQ(parse(r.args).error, r.error) << line;
    }
    // A switch takes no value; an optional value is taken only when one follows.
    const auto checked = parse({"--check-levels", "--play"});
    // --play must be read as a switch of its own and not as the folder of --check-levels, whose
    // folder then stays empty. A plain word such as "dir" in the same place is taken as the
    // folder.
    ASSERT_EQ(checked.error, "");
    EXPECT_TRUE(checked.options.checkLevels && checked.options.play);
    EXPECT_EQ(checked.options.checkLevelsDir, "");
    EXPECT_EQ(parse({"--check-levels", "dir"}).options.checkLevelsDir, "dir");
    EXPECT_EQ(parse({"-h"}).options.help, true);
}

}  // namespace
