/*
 * Checks both sides of what levelFileReader answers: the records in data, or a list of problems,
 * each with a where and a message. The table of broken levels takes a fresh validLevel, spoils one
 * thing through the small helpers that reach into its records, dumps it to text and expects
 * exactly one problem, placed by its key path. Malformed texts are given raw and are placed by
 * line and column instead. The tests on real files write into a temporary directory of their own
 * or read fixtures kept beside this source.
 */
#include "level/levelFileReader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "level/levelJsonMapper.h"
#include "level/levelWarnings.h"
#include "scenes/playerTuning.h"

using nlohmann::json;

namespace {

// The worked example level: two sets, every kind of record once.
const char* workedExample = R"({
  "setNumber": 2, "aEOL": 3, "bEOL": 1, "cEOL": 2,
  "allSetObjects": [
    {
      "coinSets": [ { "y0": 4, "rowNumber": 2, "coinsPerRow": 3, "centers": [0, 4] } ],
      "platformSets": [
        { "colorStart": 2, "colorStep": 1, "colorStepRow": 3, "y0": 10, "rowNumber": 3,
          "rowsOfTNTs": [1], "TNTsets": [ { "TNTList": [0, 5] } ] }
      ],
      "platforms": [],
      "soloTNTs": []
    },
    {
      "coinSets": [],
      "platformSets": [],
      "platforms": [ { "colorStart": 7, "colorStep": 2, "y0": 60, "TNTs": [] } ],
      "soloTNTs": [
        { "numberOfTNTs": 3, "moveInt": 1, "y0": 30, "y1": 30, "x0": -6, "x1": 6, "speed": 1.5 }
      ]
    }
  ]
})";

// One set holding one of each record, so every field can be broken in turn.
json validLevel() {
    // Parsed anew on each call, so a test can spoil its copy without touching another's. The
    // counts agree with the lists: setNumber 1 for one set, rowNumber 2 for two centers, one
    // rowsOfTNTs entry for one TNTsets entry. An edit to one side of such a pair has to keep the
    // other in step, or it brings a problem of its own.
    return json::parse(R"({
      "setNumber": 1, "aEOL": 3, "bEOL": 1, "cEOL": 2,
      "allSetObjects": [ {
        "coinSets": [ { "y0": 54, "rowNumber": 2, "coinsPerRow": 3, "centers": [0, 4] } ],
        "platformSets": [ { "colorStart": 2, "colorStep": 1, "colorStepRow": 3, "y0": 60, "rowNumber": 3,
                            "rowsOfTNTs": [1], "TNTsets": [ { "TNTList": [0, 5] } ] } ],
        "platforms": [ { "colorStart": 7, "colorStep": 2, "y0": 70, "TNTs": [4] } ],
        "soloTNTs": [ { "numberOfTNTs": 3, "moveInt": 1, "y0": 80, "y1": 80, "x0": -6, "x1": 6, "speed": 1.5 } ]
      } ]
    })");
}

// These helpers return references into the caller's document, so assigning through them edits it
// in place. They expect the record to be there: the non-const operator[] of nlohmann/json adds a
// missing key as null and turns a null into a list when it is indexed by number, so a lost record
// would come back quietly instead of failing.
json& set0(json& j) { return j["allSetObjects"][0]; }
json& coins(json& j) { return set0(j)["coinSets"][0]; }
json& run(json& j) { return set0(j)["platformSets"][0]; }
json& single(json& j) { return set0(j)["platforms"][0]; }
json& group(json& j) { return set0(j)["soloTNTs"][0]; }

// Put behind the assertions, so that a failed read prints each problem with its place on its own
// line; with no problems the string is empty.
std::string describe(const levelReadResult& r) {
    std::string s;
    for (const levelProblem& p : r.problems) s += "\n  " + p.where + ": " + p.message;
    return s;
}

TEST(levelFileReader, validLevelReadsWithoutProblems) {
    levelReadResult r = levelFileReader::readLevelText(validLevel().dump());
    EXPECT_TRUE(r.problems.empty()) << describe(r);
    ASSERT_TRUE(r.data.has_value());
}

TEST(levelFileReader, aValidLevelWithBytesAfterANulIsRefused) {
    const std::string text = validLevel().dump(2);
    // The length is given because a std::string built from a plain char pointer would end at the
    // leading NUL and add nothing.
    levelReadResult r = levelFileReader::readLevelText(text + std::string("\0}}} garbage", 13));
    EXPECT_FALSE(r.data.has_value());
    ASSERT_EQ(r.problems.size(), 1u) << describe(r);
    // Byte offsets count from 0, so the first byte after the level has the offset text.size().
    // Comparing the find result with 0 wants the message to begin with these words, not merely to
    // hold them.
    EXPECT_EQ(r.problems[0].message.find("byte " + std::to_string(text.size()) + " (0x00) is not text"), 0u)
        << r.problems[0].message;
}

// Follows each field of the example into its record. Neighbouring fields mostly hold different
// values, such as 2, 1 and 3 for the run's three colour fields or -6 and 6 for x0 and x1, so that
// two swapped fields would show.
TEST(levelFileReader, workedExampleMapsExactly) {
    levelReadResult r = levelFileReader::readLevelText(workedExample);
    // An ASSERT leaves the test on failure, which keeps the dereference below from touching an
    // empty optional; the size assertions further down guard the indexing in the same way.
    ASSERT_TRUE(r.data.has_value()) << describe(r);
    const levelObjectData& d = *r.data;
    EXPECT_EQ(d.setNumber, 2);
    EXPECT_EQ(d.aEOL, 3);
    EXPECT_EQ(d.bEOL, 1);
    EXPECT_EQ(d.cEOL, 2);
    ASSERT_EQ(d.allSetObjects.size(), 2u);

    const SetObject& s0 = d.allSetObjects[0];
    ASSERT_EQ(s0.coinSets.size(), 1u);
    // Exact comparison is sound here, since 4, 10, 1.5 and the other values of the example have
    // exact float forms.
    EXPECT_EQ(s0.coinSets[0].y0, 4.0f);
    EXPECT_EQ(s0.coinSets[0].rowNumber, 2);
    EXPECT_EQ(s0.coinSets[0].coinsPerRow, 3);
    EXPECT_EQ(s0.coinSets[0].centers, (std::vector<float>{0.0f, 4.0f}));
    ASSERT_EQ(s0.platformSets.size(), 1u);
    const platformSet& ps = s0.platformSets[0];
    EXPECT_EQ(ps.colorStart, 2);
    EXPECT_EQ(ps.colorStep, 1);
    EXPECT_EQ(ps.colorStepRow, 3);
    EXPECT_EQ(ps.y0, 10.0f);
    EXPECT_EQ(ps.rowNumber, 3);
    EXPECT_EQ(ps.rowsOfTNTs, std::vector<int>{1});
    ASSERT_EQ(ps.TNTsets.size(), 1u);
    EXPECT_EQ(ps.TNTsets[0].TNTList, (std::vector<int>{0, 5}));
    EXPECT_TRUE(s0.platforms.empty());
    EXPECT_TRUE(s0.soloTNTs.empty());

    const SetObject& s1 = d.allSetObjects[1];
    EXPECT_TRUE(s1.coinSets.empty());
    EXPECT_TRUE(s1.platformSets.empty());
    ASSERT_EQ(s1.platforms.size(), 1u);
    EXPECT_EQ(s1.platforms[0].colorStart, 7);
    EXPECT_EQ(s1.platforms[0].colorStep, 2);
    EXPECT_EQ(s1.platforms[0].y0, 60.0f);
    EXPECT_TRUE(s1.platforms[0].TNTs.empty());
    ASSERT_EQ(s1.soloTNTs.size(), 1u);
    const SoloTNTs& g = s1.soloTNTs[0];
    EXPECT_EQ(g.numberOfTNTs, 3);
    EXPECT_EQ(g.moveInt, 1);
    EXPECT_EQ(g.y0, 30.0f);
    EXPECT_EQ(g.y1, 30.0f);
    EXPECT_EQ(g.x0, -6.0f);
    EXPECT_EQ(g.x1, 6.0f);
    EXPECT_EQ(g.speed, 1.5f);
}

// Goes through the conversion that get uses in nlohmann/json instead of through levelFileReader.
// There is no problem list to hand back on this way, so the key path has to travel in the text of
// the exception.
TEST(levelFileReader, fromJsonMapsTheSameAndThrowsNamingThePlace) {
    levelObjectData d = json::parse(workedExample).get<levelObjectData>();
    EXPECT_EQ(d.setNumber, 2);
    ASSERT_EQ(d.allSetObjects.size(), 2u);
    EXPECT_EQ(d.allSetObjects[1].soloTNTs.at(0).speed, 1.5f);

    json broken = validLevel();
    run(broken)["rowNumber"] = "three";
    try {
        (void)broken.get<levelObjectData>();
        // FAIL returns from the test by default and does not throw, so the catch below cannot
        // swallow it.
        FAIL() << "a wrong type must throw";
    } catch (const json::exception& e) {
        EXPECT_NE(std::string(e.what()).find("allSetObjects[0].platformSets[0].rowNumber"), std::string::npos)
            << e.what();
    }
}

// Lists may be left out: a missing list key reads as an empty list.
TEST(levelFileReader, missingListKeysReadAsEmptyLists) {
    json j = validLevel();
    // A set without a single key, which has to read as four empty lists.
    set0(j) = json::object();
    // In nlohmann/json a brace list made up of pairs that begin with a string becomes an object,
    // and other brace lists become arrays, hence the extra braces around each lone record. The
    // coin set has rowNumber 0 so that its missing centers agree with it: 0 entries for 0 rows.
    // This is a second set while setNumber stays 1, which the reader accepts.
    j["allSetObjects"].push_back(
        {{"platformSets", {{{"colorStart", 0}, {"colorStep", 1}, {"colorStepRow", 0}, {"y0", 54}, {"rowNumber", 4}}}},
         {"platforms", {{{"colorStart", 0}, {"colorStep", 0}, {"y0", 80}}}},
         {"coinSets", {{{"y0", 4}, {"rowNumber", 0}, {"coinsPerRow", 3}}}},
         {"soloTNTs", json::array()}});
    levelReadResult r = levelFileReader::readLevelText(j.dump());
    ASSERT_TRUE(r.data.has_value()) << describe(r);
    const SetObject& empty = r.data->allSetObjects[0];
    EXPECT_TRUE(empty.coinSets.empty() && empty.platformSets.empty() && empty.platforms.empty() &&
                empty.soloTNTs.empty());
    const SetObject& partial = r.data->allSetObjects[1];
    EXPECT_TRUE(partial.platformSets.at(0).TNTsets.empty());
    EXPECT_TRUE(partial.platformSets.at(0).rowsOfTNTs.empty());
    EXPECT_TRUE(partial.platforms.at(0).TNTs.empty());
    EXPECT_TRUE(partial.coinSets.at(0).centers.empty());
}

// Unknown keys are passed over at the root, inside a set and inside a run, whatever type their
// values have.
TEST(levelFileReader, undeclaredKeysAreIgnored) {
    json j = validLevel();
    j["author"] = "someone";
    run(j)["note"] = {{"anything", true}};
    set0(j)["spikes"] = "not a list and not ours";
    levelReadResult r = levelFileReader::readLevelText(j.dump());
    EXPECT_TRUE(r.data.has_value()) << describe(r);
}

// A box listed twice is two sticks at its place: read as written, pointed out as a warning.
TEST(levelFileReader, aBoxListedTwiceReadsAsWrittenAndIsWarnedOf) {
    json j = validLevel();
    // The warning is expected at the repeat, not at the first mention: 3, 4, 3 is reported at
    // index 2 and 5, 5 at index 1. The run's warning comes ahead of the platform's, although the
    // platform is edited first.
    single(j)["TNTs"] = {3, 4, 3};
    run(j)["TNTsets"][0]["TNTList"] = {5, 5};
    levelReadResult r = levelFileReader::readLevelText(j.dump());
    ASSERT_TRUE(r.data.has_value()) << describe(r);
    EXPECT_EQ(r.data->allSetObjects[0].platforms[0].TNTs, (std::vector<int>{3, 4, 3}));
    EXPECT_EQ(r.data->allSetObjects[0].platformSets[0].TNTsets[0].TNTList, (std::vector<int>{5, 5}));
    const std::vector<levelProblem> warnings = levelWarnings(*r.data, scenes::player::reach);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0].where, "allSetObjects[0].platformSets[0].TNTsets[0].TNTList[1]");
    EXPECT_EQ(warnings[1].where, "allSetObjects[0].platforms[0].TNTs[2]");
    EXPECT_NE(warnings[1].message.find("box 3 is listed twice"), std::string::npos) << warnings[1].message;
    // The same level without the doubled boxes gives no warning, which shows that both warnings
    // above come from the edits.
    EXPECT_TRUE(
        levelWarnings(*levelFileReader::readLevelText(validLevel().dump()).data, scenes::player::reach).empty());
}

// One way to spoil a valid level. breakIt edits the document in place, where must match the
// reported place in full, and name becomes the end of the test's name, so it has to be unique and
// made of letters, digits or underscores.
struct brokenCase {
    const char* name;
    std::function<void(json&)> breakIt;
    const char* where;
    const char* message;  // part of the message
};

class levelFileReaderBroken : public ::testing::TestWithParam<brokenCase> {};

// Wanting exactly one problem cuts both ways: the reader must notice the fault and must not report
// follow-on faults for it. A new case therefore has to break a single rule and leave the paired
// counts and lists in agreement.
TEST_P(levelFileReaderBroken, reportsExactlyThisProblem) {
    const brokenCase& c = GetParam();
    json j = validLevel();
    c.breakIt(j);
    levelReadResult r = levelFileReader::readLevelText(j.dump(2));
    EXPECT_FALSE(r.data.has_value());
    ASSERT_EQ(r.problems.size(), 1u) << describe(r);
    EXPECT_EQ(r.problems[0].where, c.where);
    EXPECT_NE(r.problems[0].message.find(c.message), std::string::npos) << r.problems[0].message;
}

// The numbers are chosen for the check they should reach. 3.0 is dumped with its point and stays a
// float, so an integer field refuses it although it is whole. 3000000000 is a proper integer but
// lies beyond the 2147483647 of a 32-bit int. 1e300 is a finite double far above the largest
// float, about 3.4e38, so it parses well and is refused by the range of the field.
const brokenCase brokenCases[] = {
    // wrong types
    {"intGivenString", [](json& j) { coins(j)["coinsPerRow"] = "3"; }, "allSetObjects[0].coinSets[0].coinsPerRow",
     "expected an integer, got a string"},
    {"intGivenFloat", [](json& j) { run(j)["rowNumber"] = 2.5; }, "allSetObjects[0].platformSets[0].rowNumber",
     "expected an integer, got the number 2.5"},
    {"intGivenWholeFloat", [](json& j) { j["aEOL"] = 3.0; }, "aEOL", "expected an integer"},
    {"intGivenBool", [](json& j) { j["setNumber"] = true; }, "setNumber", "expected an integer, got a boolean"},
    {"intGivenNull", [](json& j) { group(j)["moveInt"] = nullptr; }, "allSetObjects[0].soloTNTs[0].moveInt",
     "expected an integer, got null"},
    {"intAboveIntRange", [](json& j) { j["bEOL"] = 3000000000LL; }, "bEOL", "out of range"},
    {"intBelowIntRange", [](json& j) { group(j)["moveInt"] = -3000000000LL; }, "allSetObjects[0].soloTNTs[0].moveInt",
     "out of range"},
    {"intAboveUnsigned64", [](json& j) { j["cEOL"] = 1e30; }, "cEOL", "expected an integer"},
    {"intListEntryGivenString", [](json& j) { run(j)["rowsOfTNTs"][0] = "1"; },
     "allSetObjects[0].platformSets[0].rowsOfTNTs[0]", "expected an integer"},
    {"floatGivenString", [](json& j) { coins(j)["y0"] = "4"; }, "allSetObjects[0].coinSets[0].y0",
     "expected a number, got a string"},
    {"floatGivenList",
     [](json& j) {
         // Becomes a list, not an object, because the first entry is not a string.
         group(j)["x0"] = {1, 2};
     },
     "allSetObjects[0].soloTNTs[0].x0", "expected a number, got a list"},
    {"floatBeyondFloatRange", [](json& j) { group(j)["speed"] = 1e300; }, "allSetObjects[0].soloTNTs[0].speed",
     "must be between"},
    {"floatListEntryGivenBool", [](json& j) { coins(j)["centers"][1] = false; },
     "allSetObjects[0].coinSets[0].centers[1]", "expected a number, got a boolean"},
    {"listGivenNumber", [](json& j) { coins(j)["centers"] = 5; }, "allSetObjects[0].coinSets[0].centers",
     "expected a list, got the integer 5"},
    {"listGivenObject", [](json& j) { set0(j)["platformSets"] = json::object(); }, "allSetObjects[0].platformSets",
     "expected a list, got an object"},
    {"listGivenNull", [](json& j) { single(j)["TNTs"] = nullptr; }, "allSetObjects[0].platforms[0].TNTs",
     "expected a list, got null"},
    {"setListGivenString", [](json& j) { j["allSetObjects"] = "sets"; }, "allSetObjects", "expected a list"},
    {"recordGivenNumber", [](json& j) { j["allSetObjects"][0] = 7; }, "allSetObjects[0]",
     "expected an object, got the integer 7"},
    {"recordGivenList",
     [](json& j) {
         // The box numbers written straight into the list, without the object and its TNTList key
         // around them.
         run(j)["TNTsets"][0] = {0, 5};
     },
     "allSetObjects[0].platformSets[0].TNTsets[0]", "expected an object, got a list"},
    // missing scalars
    {"missingSetNumber", [](json& j) { j.erase("setNumber"); }, "setNumber", "required key is missing"},
    {"missingCoinY0", [](json& j) { coins(j).erase("y0"); }, "allSetObjects[0].coinSets[0].y0", "missing"},
    {"missingSpeed", [](json& j) { group(j).erase("speed"); }, "allSetObjects[0].soloTNTs[0].speed", "missing"},
    {"missingColorStepRow", [](json& j) { run(j).erase("colorStepRow"); },
     "allSetObjects[0].platformSets[0].colorStepRow", "missing"},
    // sets
    {"setNumberZero", [](json& j) { j["setNumber"] = 0; }, "setNumber", "must be between 1 and"},
    {"setNumberNegative", [](json& j) { j["setNumber"] = -2; }, "setNumber", "must be between 1 and"},
    {"setNumberHuge", [](json& j) { j["setNumber"] = 1001; }, "setNumber", "must be between 1 and 1000"},
    {"tooFewSets", [](json& j) { j["setNumber"] = 2; }, "allSetObjects", "holds 1 sets but setNumber is 2"},
    {"noSetsAtAll", [](json& j) { j.erase("allSetObjects"); }, "allSetObjects", "holds 0 sets"},
    {"extraSetsMustStillBeWellFormed",
     [](json& j) {
         // The second set lies beyond setNumber 1, yet it is checked like the first. Its platform
         // lacks only colorStart; the absent TNTs list is allowed and adds no problem.
         j["allSetObjects"].push_back({{"platforms", {{{"colorStep", 1}, {"y0", 1}}}}});
     },
     "allSetObjects[1].platforms[0].colorStart", "missing"},
    // list lengths
    {"tooFewCenters", [](json& j) { coins(j)["centers"] = {0}; }, "allSetObjects[0].coinSets[0].centers",
     "has 1 entry but rowNumber is 2"},
    {"missingCenters", [](json& j) { coins(j).erase("centers"); }, "allSetObjects[0].coinSets[0].centers",
     "has 0 entries"},
    {"tooFewTNTsets",
     [](json& j) {
         // Lengthens rowsOfTNTs instead of shortening TNTsets; the mismatch is still reported at
         // TNTsets.
         run(j)["rowsOfTNTs"] = {1, 2};
     },
     "allSetObjects[0].platformSets[0].TNTsets", "has 1 entry but rowsOfTNTs has 2 entries"},
    // box indices
    {"boxIndexTen",
     [](json& j) {
         // Entry 0 is in range and 10 is the first value past 9, so the place has to name entry 1
         // and not the list.
         run(j)["TNTsets"][0]["TNTList"] = {0, 10};
     },
     "allSetObjects[0].platformSets[0].TNTsets[0].TNTList[1]", "must be between 0 and 9, got 10"},
    {"boxIndexNegative", [](json& j) { single(j)["TNTs"] = {-1}; }, "allSetObjects[0].platforms[0].TNTs[0]",
     "must be between 0 and 9, got -1"},
    // colours
    {"negativeRunColorStart", [](json& j) { run(j)["colorStart"] = -1; }, "allSetObjects[0].platformSets[0].colorStart",
     "must be between 0 and"},
    {"negativeRunColorStep", [](json& j) { run(j)["colorStep"] = -1; }, "allSetObjects[0].platformSets[0].colorStep",
     "must be between 0 and"},
    {"negativeColorStepRow", [](json& j) { run(j)["colorStepRow"] = -4; },
     "allSetObjects[0].platformSets[0].colorStepRow", "got -4"},
    {"negativePlatformColorStart", [](json& j) { single(j)["colorStart"] = -7; },
     "allSetObjects[0].platforms[0].colorStart", "must be between 0 and"},
    {"negativePlatformColorStep", [](json& j) { single(j)["colorStep"] = -2; },
     "allSetObjects[0].platforms[0].colorStep", "must be between 0 and"},
    {"negativeAEOL", [](json& j) { j["aEOL"] = -1; }, "aEOL", "must be between 0 and"},
    {"negativeBEOL", [](json& j) { j["bEOL"] = -1; }, "bEOL", "must be between 0 and"},
    {"negativeCEOL", [](json& j) { j["cEOL"] = -1; }, "cEOL", "must be between 0 and"},
    {"colourBeyondIntArithmetic", [](json& j) { run(j)["colorStepRow"] = 2147483647; },
     "allSetObjects[0].platformSets[0].colorStepRow", "must be between 0 and 9999"},
    // counts
    {"negativeCoinRows", [](json& j) { coins(j)["rowNumber"] = -1; }, "allSetObjects[0].coinSets[0].rowNumber",
     "must be between 0 and 1000, got -1"},
    {"negativeCoinsPerRow", [](json& j) { coins(j)["coinsPerRow"] = -3; }, "allSetObjects[0].coinSets[0].coinsPerRow",
     "got -3"},
    {"negativeRunRows", [](json& j) { run(j)["rowNumber"] = -1; }, "allSetObjects[0].platformSets[0].rowNumber",
     "must be between 0 and 1000"},
    {"negativeStickCount", [](json& j) { group(j)["numberOfTNTs"] = -1; }, "allSetObjects[0].soloTNTs[0].numberOfTNTs",
     "must be between 0 and 1000"},
    {"negativeTNTRow", [](json& j) { run(j)["rowsOfTNTs"] = {-1}; }, "allSetObjects[0].platformSets[0].rowsOfTNTs[0]",
     "must not be negative, got -1"},
    // sanity limits
    {"hugeRun", [](json& j) { run(j)["rowNumber"] = 1001; }, "allSetObjects[0].platformSets[0].rowNumber",
     "must be between 0 and 1000, got 1001"},
    {"hugeCoinRow", [](json& j) { coins(j)["coinsPerRow"] = 5000; }, "allSetObjects[0].coinSets[0].coinsPerRow",
     "got 5000"},
    {"hugeGroup", [](json& j) { group(j)["numberOfTNTs"] = 1001; }, "allSetObjects[0].soloTNTs[0].numberOfTNTs",
     "got 1001"},
    {"setBuildingTooMuch",
     [](json& j) {
         // Each count sits exactly on its own limit of 1000 and passes alone. Only the product,
         // 1000 * 1000 coins, takes the set over the 5000 objects it may build.
         coins(j)["rowNumber"] = 1000;
         coins(j)["coinsPerRow"] = 1000;
         // Grown along with rowNumber, or the length check on centers would report a problem as
         // well.
         coins(j)["centers"] = std::vector<float>(1000, 0.0f);
     },
     "allSetObjects[0]", "would build 1000008 objects; a set may build at most 5000"},
    {"farAwayGroup", [](json& j) { group(j)["x1"] = 1e6; }, "allSetObjects[0].soloTNTs[0].x1", "must be between"},
};

// Names each test after its case instead of its index, so a failure or a test filter can say
// intGivenString.
INSTANTIATE_TEST_SUITE_P(, levelFileReaderBroken, ::testing::ValuesIn(brokenCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(levelFileReader, rootThatIsNotAnObject) {
    // All four are well-formed JSON, so the parser lets them through and the type of the root is
    // what gets refused. The keys a level requires are not reported as missing on top of that.
    for (const char* text : {"[1, 2]", "42", "\"level\"", "null"}) {
        levelReadResult r = levelFileReader::readLevelText(text);
        ASSERT_EQ(r.problems.size(), 1u) << text;
        EXPECT_EQ(r.problems[0].where, "(root)");
        EXPECT_NE(r.problems[0].message.find("expected an object"), std::string::npos);
    }
}

TEST(levelFileReader, reportsEveryProblemInDocumentOrder) {
    // Three faults of different kinds, a wrong type, a value out of range and a missing key, must
    // all come out of a single read: the first one does not stop it.
    json j = validLevel();
    j["aEOL"] = "red";
    coins(j)["rowNumber"] = -1;
    group(j).erase("y1");
    levelReadResult r = levelFileReader::readLevelText(j.dump());
    ASSERT_EQ(r.problems.size(), 3u) << describe(r);
    // The set's problems come before aEOL, though aEOL is edited first and also stands first in
    // the dumped text, where json writes its keys sorted. The order is thus the reader's own. The
    // rowNumber of -1 is reported once, with no second complaint about the length of centers.
    EXPECT_EQ(r.problems[0].where, "allSetObjects[0].coinSets[0].rowNumber");
    EXPECT_EQ(r.problems[1].where, "allSetObjects[0].soloTNTs[0].y1");
    EXPECT_EQ(r.problems[2].where, "aEOL");
}

TEST(levelFileReader, problemsAreCappedPerFile) {
    json j = validLevel();
    // 200 copies of a box number above 9 make 200 problems, which must be more than maxProblems
    // for this test to reach the cap.
    single(j)["TNTs"] = std::vector<int>(200, 42);
    levelReadResult r = levelFileReader::readLevelText(j.dump());
    // The extra entry is the closing note, placed after the problems that were kept; the first of
    // these still names entry 0.
    ASSERT_EQ(r.problems.size(), levelFileReader::maxProblems + 1);
    EXPECT_EQ(r.problems[0].where, "allSetObjects[0].platforms[0].TNTs[0]");
    EXPECT_NE(r.problems.back().message.find("further problems not listed"), std::string::npos);
}

// The text is a string_view so that a case can hold a NUL byte: given with an explicit length, it
// carries on past the NUL, where a plain char pointer would end.
struct malformedCase {
    const char* name;
    std::string_view text;
    const char* where;
    const char* message;
};

class levelFileReaderMalformed : public ::testing::TestWithParam<malformedCase> {};

// The message has to be in the reader's own words: without the json.exception tag that the library
// puts in front of its errors, and without repeating bytes of the input.
TEST_P(levelFileReaderMalformed, givesLineAndColumn) {
    const malformedCase& c = GetParam();
    levelReadResult r = levelFileReader::readLevelText(c.text);
    EXPECT_FALSE(r.data.has_value());
    ASSERT_EQ(r.problems.size(), 1u) << describe(r);
    EXPECT_EQ(r.problems[0].where, c.where);
    EXPECT_NE(r.problems[0].message.find(c.message), std::string::npos) << r.problems[0].message;
    EXPECT_EQ(r.problems[0].message.find("json.exception"), std::string::npos) << r.problems[0].message;
    // Holds whether char is signed or not: a byte of 0x80 or more is negative in the first case
    // and fails the lower bound, and fails the upper bound in the second.
    for (char ch : r.problems[0].message)
        EXPECT_TRUE(ch >= 0x20 && ch < 0x7f) << "a raw byte of the file in " << r.problems[0].message;
}

// Lines and columns count from 1, bytes from 0, so byte 7 on the first line is column 8 in
// controlByteInString. Columns count characters: in columnsCountCharacters each two-byte letter
// takes one column, which puts the x at 8 and not at 10. In nestedTooDeep the outer object is the
// first level, so the 33rd is the 32nd bracket; nine characters stand before the brackets, and 9 +
// 32 gives column 41.
const malformedCase malformedCases[] = {
    {"empty", "", "line 1, column 1", "unexpected end of input"},
    {"missingValue", "{\n  \"setNumber\": 1,\n  \"aEOL\": ,\n  \"bEOL\": 1\n}", "line 3, column 11", "unexpected ','"},
    {"trailingComma", "{\"centers\": [1, 2,]}", "line 1, column 19", "unexpected ']'"},
    {"cutShort", "{\n  \"setNumber\": 1,\n", "line 3, column 1", "unexpected end of input"},
    {"columnsCountCharacters", "{\"\xc3\xa4\xc3\xa4\": x}", "line 1, column 8", "invalid literal"},
    {"garbageAfterRoot", "{}\n{}", "line 2, column 1", "expected end of input"},
    // Bytes that are not text are named by their place, whatever the parser would make of them.
    {"invalidUtf8InString", "{\n\"a\": \"\xff\"}", "line 2, column 7", "byte 8 (0xff) is not text"},
    {"nulAfterTheRoot", std::string_view("{}\0}}} garbage", 14), "line 1, column 3", "byte 2 (0x00) is not text"},
    {"nulOnly", std::string_view("\0", 1), "line 1, column 1", "byte 0 (0x00) is not text"},
    {"binaryFile", "\x89PNG\r\n\x1a\n", "line 1, column 1", "byte 0 (0x89) is not text"},
    {"controlByteInString", "{\"a\": \"\x01\"}", "line 1, column 8", "byte 7 (0x01) is not text"},
    {"overlongSlash", "{\"\xc0\xaf\": 1}", "line 1, column 3", "byte 2 (0xc0) is not text"},
    {"utf8CutShort", "{\"a\": \"\xe2\x82", "line 1, column 8", "byte 7 (0xe2) is not text"},
    {"numberTooLarge", "{\n  \"setNumber\": 1e400,\n  \"aEOL\": 1\n}", "line 2, column 16",
     "the number 1e400 is too large"},
    {"negativeNumberTooLarge", "{\"x\": [0, -2e999]}", "line 1, column 11", "the number -2e999 is too large"},
    // Under a key the game ignores, still too deep: the 33rd list or object is where it stops.
    {"nestedTooDeep", "{\"note\": [[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[", "line 1, column 41",
     "nested more than 32 deep"},
};

INSTANTIATE_TEST_SUITE_P(, levelFileReaderMalformed, ::testing::ValuesIn(malformedCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Three digits are the least width, not a limit: 7 is padded to 007, and 1234 keeps all four.
TEST(levelFileReader, fileNames) {
    EXPECT_EQ(levelFileReader::levelFileName(0), "level000.json");
    EXPECT_EQ(levelFileReader::levelFileName(7), "level007.json");
    EXPECT_EQ(levelFileReader::levelFileName(12), "level012.json");
    EXPECT_EQ(levelFileReader::levelFileName(123), "level123.json");
    EXPECT_EQ(levelFileReader::levelFileName(1234), "level1234.json");
}

// Gives each test an empty directory of its own, made before the test body and deleted after it.
// The path holds the test's name and the process id, so tests running side by side in several
// processes do not meet in one directory.
class levelFileReaderFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir =
            std::filesystem::temp_directory_path() /
            ("boxdive-levelFileReader-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
             "-" + std::to_string(::getpid()));
        // Clears what an earlier run may have left under the same name if it ended before
        // TearDown.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    // Runs after a failed ASSERT too, since that only leaves the test body.
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::filesystem::path dir;
};

TEST_F(levelFileReaderFiles, readsAFile) {
    // The stream is a temporary and closes at the end of this statement, so the text is on disk
    // before the reader opens the file.
    std::ofstream(dir / "level001.json") << workedExample;
    levelReadResult r = levelFileReader::readLevelFile(dir / "level001.json");
    ASSERT_TRUE(r.data.has_value()) << describe(r);
    EXPECT_EQ(r.data->setNumber, 2);
}

TEST_F(levelFileReaderFiles, unusableFilesAreProblemsNamingTheFile) {
    // A directory under a level's name: the path exists but cannot be read as a file.
    std::filesystem::create_directory(dir / "level002.json");
    {
        // The inner block closes the stream, so the file has its full size, one byte over the
        // limit, by the time it is read.
        std::ofstream big(dir / "level003.json");
        big << std::string(levelFileReader::maxFileBytes + 1, ' ');
    }
    // level001.json is deliberately not created in this test; it stands for the missing file.
    const std::pair<std::filesystem::path, const char*> cases[] = {
        {dir / "level001.json", "missing"},
        {dir / "level002.json", "not a regular file"},
        {dir / "level003.json", "at most"},
    };
    for (const auto& [file, message] : cases) {
        levelReadResult r = levelFileReader::readLevelFile(file);
        EXPECT_FALSE(r.data.has_value());
        ASSERT_EQ(r.problems.size(), 1u) << file;
        // When the file itself cannot be used there is no line or key to point at, so where
        // carries the path.
        EXPECT_EQ(r.problems[0].where, file.string());
        EXPECT_NE(r.problems[0].message.find(message), std::string::npos) << r.problems[0].message;
    }
}

TEST(levelFileReader, aTextOverTheFileLimitIsRefusedBeforeParsing) {
    std::string text = workedExample;
    const levelReadResult fits =
        levelFileReader::readLevelText(text + std::string(levelFileReader::maxFileBytes - text.size(), ' '));
    EXPECT_TRUE(fits.data.has_value()) << describe(fits);
    const levelReadResult over =
        levelFileReader::readLevelText(text + std::string(levelFileReader::maxFileBytes + 1 - text.size(), ' '));
    ASSERT_EQ(over.problems.size(), 1u) << describe(over);
    EXPECT_NE(over.problems[0].message.find("at most 1 MiB"), std::string::npos) << over.problems[0].message;
}

TEST(levelFileReaderFixtures, cutOffFileGivesItsLastLine) {
    // Found relative to this source file, so the test needs the source tree in place when it runs.
    std::filesystem::path fixture = std::filesystem::path(__FILE__).parent_path() / "fixtures" / "cutOff.json";
    levelReadResult r = levelFileReader::readLevelFile(fixture);
    ASSERT_EQ(r.problems.size(), 1u) << describe(r);
    // Column 1 means that the text ends right after a line break, as in the cutShort case above:
    // the place given is the start of the line that never came.
    EXPECT_EQ(r.problems[0].where, "line 12, column 1");
    EXPECT_NE(r.problems[0].message.find("unexpected end of input"), std::string::npos);
}

TEST(levelFileReaderFixtures, wrongTypesFileReportsEachPlace) {
    std::filesystem::path fixture = std::filesystem::path(__FILE__).parent_path() / "fixtures" / "wrongTypes.json";
    levelReadResult r = levelFileReader::readLevelFile(fixture);
    ASSERT_EQ(r.problems.size(), 3u) << describe(r);
    // The problems inside the set come before the one for setNumber, the same order as for the
    // level spoilt in memory above.
    EXPECT_EQ(r.problems[0].where, "allSetObjects[0].platformSets[0].rowNumber");
    EXPECT_EQ(r.problems[1].where, "allSetObjects[0].platformSets[0].TNTsets[0].TNTList[1]");
    EXPECT_EQ(r.problems[2].where, "setNumber");
}

}  // namespace
