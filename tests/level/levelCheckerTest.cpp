/*
 * Runs checkLevelFolder() and checkLevelFile() on real files and compares the returned status and
 * the text written to the stream. The input is the shipped folder, a copy of it with something
 * changed, or a small folder or file made for the case. Status 0 means passed, even with warnings,
 * 1 a problem in the files and 2 a folder that does not exist. Each test that changes files works
 * in a temporary place of its own, so the order of the tests does not matter.
 */
#include "level/levelChecker.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "scenes/playerTuning.h"
#include "support/levelFolder.h"
#include "support/tempFolder.h"

namespace fs = std::filesystem;

namespace {

// Only read from here; the tests that break a file work on a copy.
const fs::path shippedLevels = fs::path(BOXDIVE_TEST_DATA_DIR) / "levels";

TEST(levelChecker, shippedLevelsPass) {
    std::ostringstream out;
    EXPECT_EQ(checkLevelFolder(shippedLevels, scenes::player::reach, out), 0) << out.str();
    EXPECT_EQ(out.str(), "13 level files OK\n");
}

// The process id keeps the name from matching a folder that another run might have made.
TEST(levelChecker, folderThatDoesNotExist) {
    std::ostringstream out;
    fs::path nowhere = fs::temp_directory_path() / ("boxdive-no-such-folder-" + std::to_string(::getpid()));
    EXPECT_EQ(checkLevelFolder(nowhere, scenes::player::reach, out), 2);
    EXPECT_EQ(out.str(), nowhere.string() + ": not a folder of level files (not found)\n");
}

// A copy of the shipped levels in a temporary folder, for breaking one file at a time.
class levelCheckerCopy : public ::testing::Test {
protected:
    // Test name and process id together keep tests that run at the same time apart. The folder is
    // emptied first because an aborted run may have left one behind, and copy_file fails on a file
    // that already exists.
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("boxdive-levelChecker-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
               "-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        for (const auto& entry : fs::directory_iterator(shippedLevels))
            fs::copy_file(entry.path(), dir / entry.path().filename());
    }
    void TearDown() override { fs::remove_all(dir); }

    nlohmann::json load(const char* name) { return nlohmann::json::parse(std::ifstream(dir / name)); }
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // check() reads it.
    void save(const char* name, const std::string& text) { std::ofstream(dir / name, std::ios::trunc) << text; }

    std::string check(int expectedStatus) {
        std::ostringstream out;
        EXPECT_EQ(checkLevelFolder(dir, scenes::player::reach, out), expectedStatus) << out.str();
        return out.str();
    }

    fs::path dir;
};

TEST_F(levelCheckerCopy, aBrokenRecordNamesFileAndPath) {
    nlohmann::json level = load("level005.json");
    // Guards the next line: indexing an empty array here would add a record instead of changing
    // one.
    ASSERT_TRUE(level["allSetObjects"][1]["platformSets"].size() > 0);
    level["allSetObjects"][1]["platformSets"][0]["rowNumber"] = -2;
    save("level005.json", level.dump(2));
    EXPECT_EQ(check(1), (dir / "level005.json").string() +
                            ": allSetObjects[1].platformSets[0].rowNumber: must be between 0 and 1000, got -2\n");
}

TEST_F(levelCheckerCopy, aBoxListedTwiceIsAWarningThatFailsNothing) {
    nlohmann::json level = load("level003.json");
    // The braces build an array holding one object, while {2, 2} becomes a plain array. The second
    // 2 is the duplicate, hence TNTs[1] in the message.
    level["allSetObjects"][0]["platforms"] = {{{"colorStart", 1}, {"colorStep", 2}, {"y0", 62}, {"TNTs", {2, 2}}}};
    save("level003.json", level.dump(2));
    const std::string out = check(0);
    EXPECT_NE(out.find((dir / "level003.json").string() +
                       ": allSetObjects[0].platforms[0].TNTs[1]: warning: box 2 is listed twice"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("level files OK"), std::string::npos) << out;
}

TEST_F(levelCheckerCopy, malformedJsonNamesFileLineAndColumn) {
    save("level002.json", "{\n  \"setNumber\": 3,\n  oops\n}\n");
    std::string out = check(1);
    EXPECT_EQ(out.rfind((dir / "level002.json").string() + ": line 3, column 3: ", 0), 0u) << out;
    EXPECT_EQ(out.find('\n'), out.size() - 1) << "one line per problem: " << out;
}

// Without level 6 the playable levels are 0 to 5, and 7 to 12 are the six left over. The text "not
// json" fails at column 2, since its first letter could still begin null.
TEST_F(levelCheckerCopy, aGapAndAnExtraFileAreBothReported) {
    fs::remove(dir / "level006.json");
    save("notes.json", "not json");
    std::string out = check(1);
    EXPECT_NE(out.find((dir / "notes.json").string() + ": line 1, column 2: "), std::string::npos) << out;
    EXPECT_NE(out.find((dir / "level006.json").string() +
                       ": missing; the levels end at level 5, and the 6 level files level007.json to level012.json "
                       "after it are not played\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("OK"), std::string::npos) << out;
}

// The files are written in the order 3, 11, 1, so the order of the report cannot come from the
// order of writing. As npos is the largest value, finding the last name and comparing the
// positions also proves that the other two were found.
TEST_F(levelCheckerCopy, filesAreCheckedInNameOrder) {
    save("level003.json", "[]");
    save("level011.json", "[]");
    save("level001.json", "[]");
    std::string out = check(1);
    std::size_t first = out.find("level001.json");
    std::size_t third = out.find("level003.json");
    std::size_t eleventh = out.find("level011.json");
    ASSERT_NE(eleventh, std::string::npos) << out;
    EXPECT_LT(first, third);
    EXPECT_LT(third, eleventh);
}

TEST_F(levelCheckerCopy, aLinkOutOfTheFolderIsRefusedAndNothingOfItsTargetShown) {
    // The target lies beside the folder and its path begins with the folder's whole path, so
    // comparing the two as plain text would take it for a file inside.
    const fs::path outside = dir.string() + "-outside.txt";
    std::ofstream(outside) << "Q";
    fs::remove(dir / "level003.json");
    fs::create_symlink(outside, dir / "level003.json");
    const std::string out = check(1);
    // Removed before the comparison, as TearDown() deletes only `dir`.
    fs::remove(outside);
    // The target is expected with its links resolved, the folder as it was given; the two differ
    // where the temporary folder is itself reached through a link.
    EXPECT_EQ(out, (dir / "level003.json").string() + ": refused: it leads to " + fs::canonical(dir).string() +
                       "-outside.txt, outside the data folder " + dir.string() + "\n");
}

TEST_F(levelCheckerCopy, otherFilesAreNotLevels) {
    save("README.txt", "not a level");
    check(0);
}

// The levels are the files from level000.json on without a gap: what the game plays of a folder
// is what the checker passes, and a file it never plays is told.
TEST(levelChecker, aFolderPassesWhenTheGamePlaysEveryLevelFileInIt) {
    struct row {
        const char* name;
        std::vector<int> levels;
        std::vector<std::string> others;  // copies of level 1 under other names
        int status;
        std::string out;  // DIR/ stands for the folder
    };
    // In the last row the extra files are listed out of name order but reported in it, and the
    // final count of 5 includes them.
    const row rows[] = {
        {"fourteen levels", levelsUpTo(13), {}, 0, "14 level files OK\n"},
        {"a gap after level 3",
         {0, 1, 2, 3, 5},
         {},
         1,
         "DIR/level004.json: missing; the levels end at level 3, and level005.json after it is not played\n"},
        {"no tutorial",
         {1, 2, 3},
         {},
         1,
         "DIR/level000.json: missing; the game always has level 0 (the tutorial) and level 1\n"},
        {"a level under another name",
         {0, 1, 2},
         {"mytower.json", "level13.json"},
         0,
         "DIR/level13.json: warning: not one of the game's levels (level000.json to level002.json), so the game "
         "never plays it\n"
         "DIR/mytower.json: warning: not one of the game's levels (level000.json to level002.json), so the game "
         "never plays it\n"
         "5 level files OK\n"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        tempFolder tmp;
        const fs::path dir = dataFolderWith(tmp / "data", r.levels) / "levels";
        for (const std::string& other : r.others) fs::copy_file(dir / "level001.json", dir / other);
        std::ostringstream out;
        EXPECT_EQ(checkLevelFolder(dir, scenes::player::reach, out), r.status);
        std::string expected = r.out;
        // Replaces until no "DIR/" is left, so the folder's own path must not contain that text.
        for (std::size_t at; (at = expected.find("DIR/")) != std::string::npos;)
            expected.replace(at, 4, dir.string() + "/");
        EXPECT_EQ(out.str(), expected);
    }
}

TEST(levelChecker, oneFileOnItsOwnIsCheckedAsTheGameReadsIt) {
    struct row {
        const char* name;
        std::string text;
        int status;
        std::string out;  // FILE stands for the file
    };
    const std::string valid =
        R"({"setNumber":1,"aEOL":1,"bEOL":1,"cEOL":1,"allSetObjects":[{"platforms":[{"colorStart":0,"colorStep":1,"y0":54,"TNTs":[]}]}]})";
    // Replaces the seven characters of "y0":54, quotes included. A y0 of 30 is the height reported
    // as y = 20, above the leap's top of 7.4.
    std::string above = valid;
    above.replace(above.find("\"y0\":54"), 7, "\"y0\":30");
    // The broken text is 15 characters long, so the parser meets its end at column 16.
    const row rows[] = {
        {"a good level", valid, 0, "1 level file OK\n"},
        {"a broken one", "{\"setNumber\": 1", 1, "FILE: line 1, column 16: "},
        {"one with a warning", above, 0,
         "FILE: allSetObjects[0].platforms[0]: warning: y = 20 is above the character's start (y = 0) and above the "
         "top of its leap (y = 7.4): the character never meets it\n1 level file OK\n"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        tempFolder tmp;
        tmp.write("mine.json", r.text);
        std::ostringstream out;
        EXPECT_EQ(checkLevelFile(tmp / "mine.json", scenes::player::reach, out), r.status);
        std::string expected = r.out;
        if (const std::size_t at = expected.find("FILE"); at != std::string::npos)
            expected.replace(at, 4, (tmp / "mine.json").string());
        // Only the beginning is compared, which leaves the parser's wording open in the broken
        // case.
        EXPECT_EQ(out.str().substr(0, expected.size()), expected) << out.str();
    }
}

}  // namespace
