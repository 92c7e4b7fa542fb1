// The level schema, run by its pinned validator (tests/schema, installed by scripts/install-deps),
// and the game's own checker give the same verdict on the shipped levels and on a corpus of
// broken files, wherever the schema can judge; where it cannot, the schema lets the file through
// and the checker alone refuses it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "level/levelFileReader.h"
#include "support/runGame.h"
#include "support/tempFolder.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const fs::path sourceRoot = fs::path(BOXDIVE_TEST_DATA_DIR).parent_path();
const fs::path schemaFile = sourceRoot / "data" / "levels" / "level.schema.json";

enum class verdict { bothAccept, bothRefuse, onlyTheCheckerRefuses };

struct brokenFile {
    const char* name;
    const char* pointer;  // JSON pointer into the worked example; "" with `text` for a raw file
    const char* value;    // JSON text put there; nullptr removes the key
    verdict expected;
    const char* text = nullptr;
};

// Each case changes one thing of the guide's worked example.
const brokenFile corpus[] = {
    {"asWritten", "/aEOL", "3", verdict::bothAccept},
    {"unknownKeyIgnored", "/designerNote", "\"wider gap here\"", verdict::bothAccept},
    {"listLeftOut", "/allSetObjects/1/soloTNTs", nullptr, verdict::bothAccept},
    {"unknownMoveKindStandsStill", "/allSetObjects/1/soloTNTs/0/moveInt", "99", verdict::bothAccept},
    {"fractionalDepth", "/allSetObjects/1/platforms/0/y0", "60.5", verdict::bothAccept},
    {"notJson", "", "", verdict::bothRefuse, "{ \"setNumber\": 2,, }"},
    {"rootIsAList", "", "", verdict::bothRefuse, "[]"},
    {"setNumberMissing", "/setNumber", nullptr, verdict::bothRefuse},
    {"setsMissing", "/allSetObjects", nullptr, verdict::bothRefuse},
    {"noSets", "/setNumber", "0", verdict::bothRefuse},
    {"tooManySets", "/setNumber", "1001", verdict::bothRefuse},
    {"setNumberAString", "/setNumber", "\"2\"", verdict::bothRefuse},
    {"negativeColour", "/aEOL", "-1", verdict::bothRefuse},
    {"colourTooLarge", "/allSetObjects/0/platformSets/0/colorStep", "10000", verdict::bothRefuse},
    {"tooManyRows", "/allSetObjects/0/platformSets/0/rowNumber", "1001", verdict::bothRefuse},
    {"noSuchBox", "/allSetObjects/0/platformSets/0/TNTsets/0/TNTList", "[0, 10]", verdict::bothRefuse},
    // Two sticks at one place: legal, and only warned of.
    {"boxTwice", "/allSetObjects/0/platformSets/0/TNTsets/0/TNTList", "[5, 5]", verdict::bothAccept},
    {"negativeTntRow", "/allSetObjects/0/platformSets/0/rowsOfTNTs", "[-1]", verdict::bothRefuse},
    {"depthTooFar", "/allSetObjects/1/platforms/0/y0", "100001", verdict::bothRefuse},
    {"speedTooHigh", "/allSetObjects/1/soloTNTs/0/speed", "1001", verdict::bothRefuse},
    {"fractionalMoveKind", "/allSetObjects/1/soloTNTs/0/moveInt", "1.5", verdict::bothRefuse},
    {"moveKindPastInt", "/allSetObjects/1/soloTNTs/0/moveInt", "2147483648", verdict::bothRefuse},
    {"groupWithoutY1", "/allSetObjects/1/soloTNTs/0/y1", nullptr, verdict::bothRefuse},
    {"runsNotAList", "/allSetObjects/0/platformSets", "{}", verdict::bothRefuse},
    {"setNotAnObject", "/allSetObjects/1", "7", verdict::bothRefuse},
    {"centreAString", "/allSetObjects/0/coinSets/0/centers", "[0, \"4\"]", verdict::bothRefuse},
    // Counts against other counts, and how a number is written: beyond what a schema says.
    {"fewerSetsThanSetNumber", "/setNumber", "3", verdict::onlyTheCheckerRefuses},
    {"rowWithoutCentre", "/allSetObjects/0/coinSets/0/centers", "[0]", verdict::onlyTheCheckerRefuses},
    {"tntRowWithoutTntSet", "/allSetObjects/0/platformSets/0/rowsOfTNTs", "[1, 2]", verdict::onlyTheCheckerRefuses},
    {"integerWithAFraction", "/allSetObjects/0/platformSets/0/rowNumber", "3.0", verdict::onlyTheCheckerRefuses},
    {"setBuildsTooMuch", "/allSetObjects/0/coinSets/0",
     R"({"y0": 4, "rowNumber": 6, "coinsPerRow": 1000, "centers": [0, 0, 0, 0, 0, 0]})",
     verdict::onlyTheCheckerRefuses},
};

json workedExample() { return json::parse(std::ifstream(sourceRoot / "tests/level/fixtures/workedExample.json")); }

std::string fileText(const brokenFile& c) {
    if (c.text) return c.text;
    json level = workedExample();
    const json::json_pointer at(c.pointer);
    if (c.value)
        level[at] = json::parse(c.value);
    else
        level[at.parent_pointer()].erase(at.back());
    return level.dump(2);
}

// file -> "valid", or "invalid\t<where: why>", as the validator printed it.
std::map<std::string, std::string> schemaVerdicts(const std::vector<fs::path>& files) {
    std::string command =
        "node " + quoted((sourceRoot / "tests/schema/validate.mjs").string()) + " " + quoted(schemaFile.string());
    for (const fs::path& f : files) command += " " + quoted(f.string());
    command += " 2>&1";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {};
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    const int status = pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the validator did not run (scripts/install-deps installs it into tests/schema):\n"
        << output;
    std::map<std::string, std::string> verdicts;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        const auto tab = line.find('\t');
        if (tab != std::string::npos) verdicts[line.substr(0, tab)] = line.substr(tab + 1);
    }
    return verdicts;
}

bool checkerAccepts(const fs::path& file) { return levelFileReader::readLevelFile(file).data.has_value(); }

TEST(levelSchema, agreesWithTheCheckerOnTheShippedLevels) {
    std::vector<fs::path> files;
    for (int level = 0; level <= 12; ++level)
        files.push_back(sourceRoot / "data/levels" / levelFileReader::levelFileName(level));
    const auto verdicts = schemaVerdicts(files);
    for (const fs::path& f : files) {
        ASSERT_TRUE(verdicts.count(f.string())) << f;
        EXPECT_EQ(verdicts.at(f.string()), "valid") << f;
        EXPECT_TRUE(checkerAccepts(f)) << f;
        // Each names the schema, so an editor checks it as it is typed.
        EXPECT_EQ(json::parse(std::ifstream(f)).value("$schema", ""), "./level.schema.json") << f;
    }
}

TEST(levelSchema, agreesWithTheCheckerOnBrokenFiles) {
    tempFolder tmp;
    std::vector<fs::path> files;
    std::vector<verdict> expectations;
    auto add = [&](const std::string& name, const std::string& text, verdict expected) {
        tmp.write(name + ".json", text);
        files.push_back(tmp / (name + ".json"));
        expectations.push_back(expected);
    };
    for (const brokenFile& c : corpus) add(c.name, fileText(c), c.expected);
    // Past the size bound: a schema sees no file sizes.
    add("pastOneMebibyte", workedExample().dump(2) + std::string(levelFileReader::maxFileBytes, ' '),
        verdict::onlyTheCheckerRefuses);
    // A parser that stops at a NUL would take what comes before it for the whole file.
    add("nulAfterTheLevel", workedExample().dump(2) + std::string("\0}}} garbage", 13), verdict::bothRefuse);

    const auto verdicts = schemaVerdicts(files);
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string file = files[i].string();
        const verdict expected = expectations[i];
        ASSERT_TRUE(verdicts.count(file)) << file;
        const bool schemaAccepts = verdicts.at(file) == "valid";
        const bool checker = checkerAccepts(files[i]);
        SCOPED_TRACE(file + ": schema says " + verdicts.at(file));
        switch (expected) {
            case verdict::bothAccept: EXPECT_TRUE(schemaAccepts && checker); break;
            case verdict::bothRefuse: EXPECT_TRUE(!schemaAccepts && !checker); break;
            case verdict::onlyTheCheckerRefuses: EXPECT_TRUE(schemaAccepts && !checker); break;
        }
    }
}

}  // namespace
