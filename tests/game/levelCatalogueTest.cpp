// Which levels a folder of level files holds: the run from level000.json without a gap, what a
// gap leaves out and how it is told, and what a name must be to count.
#include "game/levelCatalogue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/tempFolder.h"

namespace fs = std::filesystem;

namespace {

// Spells each number through fileName, so the tables below follow the catalogue's own naming:
// names({5}) gives level005.json.
std::vector<std::string> names(std::initializer_list<int> levels) {
    std::vector<std::string> out;
    for (int level : levels) out.push_back(levelCatalogue::fileName(level));
    return out;
}

// The range includes its end: namesUpTo(12) gives thirteen names, level000.json to level012.json.
std::vector<std::string> namesUpTo(int last) {
    std::vector<std::string> out;
    for (int level = 0; level <= last; ++level) out.push_back(levelCatalogue::fileName(level));
    return out;
}

// Lets a table row join generated and hand-written names in one expression. The left list is taken
// by value, so the append leaves the caller's own list as it was.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Each row is laid out in a temporary folder of its own, read once by ofFolder and checked against
// the end of the run, the first missing file and the files beyond it. A gap exists only when some
// level file lies past it: levels 0, 1 and 2 alone end the run at 2 with nothing missing, while 0,
// 1, 2 and 40 make level003.json the missing file.
TEST(levelCatalogue, TheLevelsRunAsFarAsTheFilesFollowOneAnother) {
    struct row {
        const char* name;
        std::vector<std::string> files;
        std::vector<std::string> folders;  // entries that are folders, under the names given
        int lastLevel;
        std::string missingFile;
        std::vector<std::string> pastTheGap;
    };
    const row rows[] = {
        {"the shipped thirteen", namesUpTo(12), {}, 12, "", {}},
        {"a fourteenth", namesUpTo(13), {}, 13, "", {}},
        {"a gap after level 3", names({0, 1, 2, 3, 5}), {}, 3, "level004.json", names({5})},
        {"a gap and six after it",
         names({0, 1, 2, 4, 5, 6, 7, 8, 9}),
         {},
         2,
         "level003.json",
         names({4, 5, 6, 7, 8, 9})},
        {"a file far away", names({0, 1, 2, 40}), {}, 2, "level003.json", names({40})},
        // The tutorial and level 1 are levels whether their files are there or not.
        {"nothing at all", {}, {}, 1, "", {}},
        {"no tutorial", names({1, 2, 3}), {}, 3, "", {}},
        {"no level 1", names({0, 2, 3}), {}, 3, "", {}},
        {"level 2 missing", names({0, 1, 3}), {}, 1, "level002.json", names({3})},
        {"names that are no level",
         names({0, 1, 2}) + std::vector<std::string>{"level3.json", "level0003.json", "level003.json.bak",
                                                     "level00a.json", "LEVEL003.json", "level003.JSON", "level-03.json",
                                                     "mytower.json", "level1000.json"},
         {},
         2,
         "",
         {}},
        {"a folder under a level's name", names({0, 1, 2}), names({3}), 3, "", {}},
        {"the last a folder can hold", namesUpTo(levelCatalogue::lastPossibleLevel), {}, 999, "", {}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        tempFolder tmp;
        fs::create_directories(tmp / "levels");
        // The files are empty, so these expectations rest on names alone.
        for (const std::string& file : r.files) tmp.write("levels/" + file, "");
        // A directory named level003.json carries the run on just as a file would, so its row
        // expects 3 as the last level.
        for (const std::string& folder : r.folders) fs::create_directories(tmp / "levels" / folder);
        const levelCatalogue levels = levelCatalogue::ofFolder(tmp / "levels");
        EXPECT_EQ(levels.lastLevel(), r.lastLevel);
        EXPECT_EQ(levels.missingFile(), r.missingFile);
        EXPECT_EQ(levels.filesPastTheGap(), r.pastTheGap);
        EXPECT_EQ(levels.gapReport().empty(), r.missingFile.empty()) << levels.gapReport();
        EXPECT_TRUE(levels.has(0) && levels.has(r.lastLevel));
        // The run is closed at both ends: with a last level of 3, neither -1 nor 4 belongs to it,
        // even when level005.json lies further on.
        EXPECT_FALSE(levels.has(-1) || levels.has(r.lastLevel + 1));
    }
}

// A missing folder gives the same run as a default-constructed catalogue, levels 0 and 1, and
// counts as no gap, so the report stays empty.
TEST(levelCatalogue, AFolderThatIsNotThereHoldsTheTwoLevelsEveryGameHas) {
    tempFolder tmp;
    const levelCatalogue levels = levelCatalogue::ofFolder(tmp / "no-such-folder");
    EXPECT_EQ(levels.lastLevel(), 1);
    EXPECT_EQ(levels.gapReport(), "");
    EXPECT_EQ(levelCatalogue().lastLevel(), 1);
}

TEST(levelCatalogue, AGapIsToldInOneLineNamingTheMissingFileAndWhatIsNotPlayed) {
    struct row {
        const char* name;
        std::initializer_list<int> levels;
        std::string report;  // after "DIR/"
    };
    // Up to three files past the gap are expected by name. For six, the report gives their count
    // and only the first and last names, so "level004.json to level012.json" spans 9 to 11, which
    // are absent and not counted.
    const row rows[] = {
        {"one after it",
         {0, 1, 2, 3, 5},
         "level004.json: missing; the levels end at level 3, and level005.json after it is not played"},
        {"two after it",
         {0, 1, 2, 3, 5, 7},
         "level004.json: missing; the levels end at level 3, and level005.json and level007.json after it are not "
         "played"},
        {"three after it",
         {0, 1, 2, 4, 5, 6},
         "level003.json: missing; the levels end at level 2, and level004.json, level005.json and level006.json after "
         "it "
         "are not played"},
        {"many after it",
         {0, 1, 2, 4, 5, 6, 7, 8, 12},
         "level003.json: missing; the levels end at level 2, and the 6 level files level004.json to level012.json "
         "after "
         "it are not played"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        tempFolder tmp;
        fs::create_directories(tmp / "levels");
        for (int level : r.levels) tmp.write("levels/" + levelCatalogue::fileName(level), "");
        EXPECT_EQ(levelCatalogue::ofFolder(tmp / "levels").gapReport(), (tmp / "levels").string() + "/" + r.report);
    }
}

// An empty refusal means the level is in the run. Below the run, in the gap or past it, the text
// is the same and gives the run's bounds.
TEST(levelCatalogue, ALevelOutsideTheRunIsRefusedNamingTheRun) {
    tempFolder tmp;
    fs::create_directories(tmp / "levels");
    for (int level : {0, 1, 2, 3, 5}) tmp.write("levels/" + levelCatalogue::fileName(level), "");
    const levelCatalogue levels = levelCatalogue::ofFolder(tmp / "levels");
    for (int level : {0, 1, 3}) EXPECT_EQ(levels.refusal(level), "") << level;
    // Level 5's file is there, past the gap: the gap's own report says why it is not played.
    for (int level : {-1, 4, 5, 1000}) EXPECT_EQ(levels.refusal(level), "levels are 0 (the tutorial) to 3") << level;
}

TEST(levelCatalogue, NamesAndTheLevelsTheyStandFor) {
    struct row {
        int level;
        const char* name;
    };
    // Each pair is checked in both directions, so fileName and levelOf have to stay inverses of
    // each other.
    for (const row& r : {row{0, "level000.json"}, row{7, "level007.json"}, row{13, "level013.json"},
                         row{212, "level212.json"}, row{999, "level999.json"}}) {
        EXPECT_EQ(levelCatalogue::fileName(r.level), r.name);
        EXPECT_EQ(levelCatalogue::levelOf(r.name), r.level) << r.name;
    }
    // A name counts only with exactly three digits between "level" and ".json". The entries with a
    // sign or a space keep the right length, and a lenient parser such as strtol would read them
    // as numbers.
    for (const char* other : {"level13.json", "level0013.json", "level013.json.bak", "level013.jsonx", "level01a.json",
                              "evel013.json", "level-01.json", "level+01.json", "level 01.json", ""})
        EXPECT_EQ(levelCatalogue::levelOf(other), std::nullopt) << other;
}

}  // namespace
