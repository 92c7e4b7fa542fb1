#include "level/levelChecker.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

const fs::path shippedLevels = fs::path(BOXDIVE_TEST_DATA_DIR) / "levels";

TEST(levelChecker, shippedLevelsPass) {
    std::ostringstream out;
    EXPECT_EQ(checkLevelFolder(shippedLevels, out), 0) << out.str();
    EXPECT_EQ(out.str(), "13 level files OK\n");
}

TEST(levelChecker, folderThatDoesNotExist) {
    std::ostringstream out;
    fs::path nowhere = fs::temp_directory_path() / ("boxdive-no-such-folder-" + std::to_string(::getpid()));
    EXPECT_EQ(checkLevelFolder(nowhere, out), 2);
    EXPECT_EQ(out.str(), nowhere.string() + ": not a folder of level files (not found)\n");
}

// A copy of the shipped levels in a temporary folder, for breaking one file at a time.
class levelCheckerCopy : public ::testing::Test {
protected:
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
    void save(const char* name, const std::string& text) { std::ofstream(dir / name, std::ios::trunc) << text; }

    std::string check(int expectedStatus) {
        std::ostringstream out;
        EXPECT_EQ(checkLevelFolder(dir, out), expectedStatus) << out.str();
        return out.str();
    }

    fs::path dir;
};

TEST_F(levelCheckerCopy, aBrokenRecordNamesFileAndPath) {
    nlohmann::json level = load("level005.json");
    ASSERT_TRUE(level["allSetObjects"][1]["platformSets"].size() > 0);
    level["allSetObjects"][1]["platformSets"][0]["rowNumber"] = -2;
    save("level005.json", level.dump(2));
    EXPECT_EQ(check(1), (dir / "level005.json").string() +
                            ": allSetObjects[1].platformSets[0].rowNumber: must be between 0 and 1000, got -2\n");
}

TEST_F(levelCheckerCopy, aBoxListedTwiceIsAWarningThatFailsNothing) {
    nlohmann::json level = load("level003.json");
    level["allSetObjects"][0]["platforms"] = {{{"colorStart", 1}, {"colorStep", 2}, {"y0", 12}, {"TNTs", {2, 2}}}};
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

TEST_F(levelCheckerCopy, missingLevelAndExtraFileAreBothReported) {
    fs::remove(dir / "level012.json");
    save("notes.json", "not json");
    std::string out = check(1);
    EXPECT_NE(out.find((dir / "notes.json").string() + ": line 1, column 2: "), std::string::npos) << out;
    EXPECT_NE(out.find((dir / "level012.json").string() + ": missing"), std::string::npos) << out;
    EXPECT_EQ(out.find("OK"), std::string::npos) << out;
}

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
    const fs::path outside = dir.string() + "-outside.txt";
    std::ofstream(outside) << "Q";
    fs::remove(dir / "level003.json");
    fs::create_symlink(outside, dir / "level003.json");
    const std::string out = check(1);
    fs::remove(outside);
    EXPECT_EQ(out, (dir / "level003.json").string() + ": refused: it leads to " + fs::canonical(dir).string() +
                       "-outside.txt, outside the data folder " + dir.string() + "\n");
}

TEST_F(levelCheckerCopy, otherFilesAreNotLevels) {
    save("README.txt", "not a level");
    check(0);
}

}  // namespace
