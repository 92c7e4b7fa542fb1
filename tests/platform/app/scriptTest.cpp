/*
 * Reads input scripts from text: each line holds a time in seconds or a frame after "@", then an
 * action with its position or name. A good script gives its lines in order, with comments and
 * blanks left out. A bad line gives an error that starts with the file name and line number, and
 * no lines at all, so half a script is never played.
 */
#include <gtest/gtest.h>

#include "platform/app/script.h"

using bd::parseScript;
using bd::ScriptLine;

TEST(Script, ReadsEveryInputWithTimesFramesAndComments) {
    const auto parsed = parseScript(
        "# warm-up\n"
        "0.5 press 540 900   # finger down\n"
        "\n"
        "@42 move 600.5 880\n"
        "1.25 release\n"
        "2 cancel\n"
        "@300 tap nextLevelBtn\n",
        "s.txt");
    ASSERT_TRUE(parsed.error.empty()) << parsed.error;
    ASSERT_EQ(parsed.lines.size(), 5u);
    EXPECT_EQ(parsed.lines[0].action, ScriptLine::Action::press);
    EXPECT_DOUBLE_EQ(parsed.lines[0].time, 0.5);
    // The first line is a comment and gives no entry, but it still counts, so line numbers match
    // the file.
    EXPECT_EQ(parsed.lines[0].lineNumber, 2);
    EXPECT_TRUE(parsed.lines[1].atFrame);
    EXPECT_EQ(parsed.lines[1].frame, 42);
    EXPECT_FLOAT_EQ(parsed.lines[1].x, 600.5f);
    EXPECT_EQ(parsed.lines[2].action, ScriptLine::Action::release);
    EXPECT_EQ(parsed.lines[3].action, ScriptLine::Action::cancel);
    EXPECT_EQ(parsed.lines[4].action, ScriptLine::Action::tap);
    EXPECT_EQ(parsed.lines[4].name, "nextLevelBtn");
}

TEST(Script, ABadLineNamesTheFileAndTheLine) {
    struct row {
        const char* text;
        const char* expected;
    };
    for (const row& r : {row{"x press 1 2", "s.txt:1:"}, row{"1 press 1", "s.txt:1:"}, row{"\n\n1 fly", "s.txt:3:"},
                         row{"@-2 release", "s.txt:1:"}, row{"-1 release", "s.txt:1:"}, row{"1 tap", "s.txt:1:"},
                         row{"1 release now", "s.txt:1:"}, row{"1", "s.txt:1:"}, row{"1 press 1 nan", "s.txt:1:"},
                         row{"1 press 1e300 2", "s.txt:1:"}, row{"1 move 5 -100001", "s.txt:1:"},
                         row{"0.1 release\n\xef\xbb\xbf"
                             "0.2 release",
                             "s.txt:2:"}}) {
        const auto parsed = parseScript(r.text, "s.txt");
        EXPECT_EQ(parsed.error.rfind(r.expected, 0), 0u) << r.text << " -> " << parsed.error;
        EXPECT_TRUE(parsed.lines.empty());
    }
}

// The mark is a string literal of its own because a hex escape takes in the hex digits after it:
// the 0 of "0.1" would become part of \xbf.
TEST(Script, AByteOrderMarkBeforeTheFirstLineIsNotPartOfIt) {
    const auto parsed = parseScript(
        "\xef\xbb\xbf"
        "0.1 press 540 900\n0.2 release\n",
        "s.txt");
    ASSERT_TRUE(parsed.error.empty()) << parsed.error;
    ASSERT_EQ(parsed.lines.size(), 2u);
    EXPECT_DOUBLE_EQ(parsed.lines[0].time, 0.1);
}

// The limit itself is allowed, while the test above refuses -100001. A float holds 100000 exactly,
// so plain equality is right here.
TEST(Script, PositionsUpToTheLimitAreKeptExactlyAndAnErrorShowsNoRawBytes) {
    const auto edge = parseScript("0 press -100000 100000\n", "s.txt");
    ASSERT_TRUE(edge.error.empty()) << edge.error;
    EXPECT_EQ(edge.lines[0].x, -100000.0f);

    const auto parsed = parseScript("1 \x1b[2J" + std::string(500, 'x') + "\n", "s.txt");
    EXPECT_EQ(parsed.error.find('\x1b'), std::string::npos) << parsed.error;
    EXPECT_NE(parsed.error.find("\\x1b"), std::string::npos) << parsed.error;
    EXPECT_LT(parsed.error.size(), 200u) << "a long word is cut short";
}
