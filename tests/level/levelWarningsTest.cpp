// What stands above the character's start is laid out as written and pointed out: never met
// above the top of its leap, met only by a leap from the start below it.
#include "level/levelWarnings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/levelFileReader.h"
#include "scenes/playerTuning.h"

namespace {

// A level of two sets: `set0` and `set1` are the sets' lists, as JSON members.
levelObjectData levelOf(const std::string& set0, const std::string& set1 = "", int setNumber = 2) {
    // Both sets are written whatever setNumber says, and an empty string gives a set with no
    // lists. With setNumber 1 the second set is in the file but is not built.
    const std::string text = R"({"setNumber":)" + std::to_string(setNumber) +
                             R"(,"aEOL":1,"bEOL":1,"cEOL":1,"allSetObjects":[{)" + set0 + "},{" + set1 + "}]}";
    // Goes through the real reader, so a case has to keep within its limits as well.
    const levelReadResult read = levelFileReader::readLevelText(text);
    EXPECT_TRUE(read.data.has_value()) << text;
    // A refused text fails the check above and then goes on as an empty level, instead of reading
    // an empty optional.
    return read.data.value_or(levelObjectData{});
}

std::string platformAt(float y0) {
    return R"("platforms":[{"colorStart":0,"colorStep":1,"y0":)" + std::to_string(y0) + R"(,"TNTs":[]}])";
}
std::string runAt(float y0, int rows) {
    // The depth is written with six decimals, but the row count must stay whole, since the reader
    // refuses 3.0 there. No TNT rows are listed, so no TNT sets are needed.
    return R"("platformSets":[{"colorStart":0,"colorStep":1,"colorStepRow":1,"y0":)" + std::to_string(y0) +
           R"(,"rowNumber":)" + std::to_string(rows) + R"(,"rowsOfTNTs":[],"TNTsets":[]}])";
}
std::string coinsAt(float y0, int rows, int perRow = 3) {
    // Every row needs a centre of its own and eight are written, so ask for at most eight rows.
    return R"("coinSets":[{"y0":)" + std::to_string(y0) + R"(,"rowNumber":)" + std::to_string(rows) +
           R"(,"coinsPerRow":)" + std::to_string(perRow) + R"(,"centers":[0,0,0,0,0,0,0,0]}])";
}
std::string groupOf(int moveInt, float y0, float y1, float x0, int sticks = 3) {
    return R"("soloTNTs":[{"numberOfTNTs":)" + std::to_string(sticks) + R"(,"moveInt":)" + std::to_string(moveInt) +
           R"(,"y0":)" + std::to_string(y0) + R"(,"y1":)" + std::to_string(y1) + R"(,"x0":)" + std::to_string(x0) +
           R"(,"x1":4,"speed":1}])";
}

// The 7.4 is spelled out in both endings, so a change to the character's reach means changing them
// too.
const std::string never = " and above the top of its leap (y = 7.4): the character never meets ";
const std::string leap = ": only a leap from the start, up to y = 7.4, meets ";

TEST(levelWarnings, WhatStandsAboveTheStartIsPointedOut) {
    struct row {
        const char* name;
        levelObjectData level;
        std::vector<std::string> expected;  // "WHERE: MESSAGE"
    };
    const std::string above = " is above the character's start (y = 0)";
    const std::string areAbove = ", are above the character's start (y = 0)";
    // In set 0 a depth y0 stands at y = 50 - y0, and set 1 lies 100 lower, so -120 there gives 70.
    // Rows are 2 apart: the run from 44 has y = 6, 4, 2, 0, -2, -4, and only rows 0 to 2 count, as
    // y = 0 is not above the start. The lowest point above the start picks the ending: a course
    // from 10 down to 3 gets the leap one, since 3 is under 7.4. One that passes below the start
    // gets no warning.
    const row rows[] = {
        {"a platform high in set 0",
         levelOf(platformAt(10)),
         {"allSetObjects[0].platforms[0]: y = 40" + above + never + "it"}},
        {"a platform a leap reaches",
         levelOf(platformAt(47)),
         {"allSetObjects[0].platforms[0]: y = 3" + above + leap + "it"}},
        {"a platform at the start", levelOf(platformAt(50)), {}},
        {"a platform under it", levelOf(platformAt(54)), {}},
        {"a whole run above",
         levelOf(runAt(10, 3)),
         {"allSetObjects[0].platformSets[0]: all its rows, y = 40 down to 36" + areAbove + never + "them"}},
        {"a run across the start",
         levelOf(runAt(44, 6)),
         {"allSetObjects[0].platformSets[0]: its rows 0 to 2, y = 6 down to 2" + areAbove + leap + "them"}},
        {"a run of no rows", levelOf(runAt(10, 0)), {}},
        {"coins above",
         levelOf(coinsAt(4, 2)),
         {"allSetObjects[0].coinSets[0]: all its rows, y = 46 down to 44" + areAbove + never + "them"}},
        {"a block of no coins", levelOf(coinsAt(4, 2, 0)), {}},
        {"a group standing above",
         levelOf(groupOf(1, 20, 20, -4)),
         {"allSetObjects[0].soloTNTs[0]: y = 30" + above + never + "it"}},
        {"a group going up and down above",
         levelOf(groupOf(2, 40, 47, 0)),
         {"allSetObjects[0].soloTNTs[0]: its course, y = 10 down to 3," + above + leap + "it"}},
        {"a group coming down past the start", levelOf(groupOf(2, 20, 60, 0)), {}},
        // Around (x0, 10) at the length of (3, 4): 5.
        {"a group circling above",
         levelOf(groupOf(4, 40, 36, 3)),
         {"allSetObjects[0].soloTNTs[0]: its course, y = 15 down to 5," + above + leap + "it"}},
        {"a group of no sticks", levelOf(groupOf(1, 20, 20, 0, 0)), {}},
        {"set 1 reaching up",
         levelOf("", platformAt(-120)),
         {"allSetObjects[1].platforms[0]: y = 70" + above + never + "it"}},
        {"a set that is never built", levelOf("", platformAt(-120), 1), {}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        std::vector<std::string> got;
        for (const levelProblem& w : levelWarnings(r.level, scenes::player::reach))
            got.push_back(w.where + ": " + w.message);
        // Compares whole lists, so an extra warning or another order fails too, and an empty list
        // demands silence.
        EXPECT_EQ(got, r.expected);
    }
}

}  // namespace
