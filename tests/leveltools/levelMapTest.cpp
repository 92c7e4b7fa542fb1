// The level map through the real binary: its size fits a 1080-wide portrait screen for the
// longest level, and the pixels where a platform's box, a TNT stick, a coin and the sky must be
// hold their colours, by day and by night.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

#include <glm/common.hpp>

#include "level/levelFileReader.h"
#include "leveltools/levelMap.h"
#include "platform/render/material.h"
#include "scenes/boxTemplates.h"
#include "scenes/levelMapLook.h"
#include "scenes/playerTuning.h"
#include "scenes/towerTemplates.h"
#include "support/levelFolder.h"
#include "support/runGame.h"
#include "support/tempFolder.h"

namespace fs = std::filesystem;

namespace {

const fs::path sourceRoot = fs::path(BOXDIVE_TEST_DATA_DIR).parent_path();
const fs::path workedExample = sourceRoot / "tests/level/fixtures/workedExample.json";

// Pixels are stored row by row, four bytes each. In a picture 1080 wide, the point (3.7, 2.2)
// truncates to column 3, row 2 and starts at byte (2 * 1080 + 3) * 4 = 8652. Nothing checks the
// bounds, so compare the picture's size with the layout before probing it.
struct picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    glm::ivec4 at(glm::vec2 p) const {
        const int x = int(p.x), y = int(p.y);
        const std::size_t i = (std::size_t(y) * width + x) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }
};

// A file that cannot be decoded gives a picture without pixels instead of an error, which the
// callers' size checks then catch.
picture load(const fs::path& file) {
    picture p;
    int channels = 0;
    // The final 4 forces RGBA whatever the file stores, which is what makes the byte count below
    // right.
    unsigned char* data = stbi_load(file.c_str(), &p.width, &p.height, &channels, 4);
    if (data) {
        p.rgba.assign(data, data + std::size_t(p.width) * p.height * 4);
        stbi_image_free(data);
    }
    return p;
}

// Rounds before the conversion to integers, which would otherwise truncate: a channel of 0.25 is
// 63.75 and becomes 64, not 63.
glm::ivec4 bytes(const bd::MaterialRef& m) { return glm::ivec4(glm::round(m->color * 255.0f)); }

// Only for levels the reader accepts, as the optional is dereferenced without a check.
levelObjectData read(const fs::path& file) { return *levelFileReader::readLevelFile(file).data; }

TEST(levelMap, theLongestLevelFitsAPortraitScreen) {
    tempFolder tmp;
    const fs::path out = tmp / "level12.png";
    const gameRun run = runGame("--level-map 12 --out " + quoted(out.string()));
    ASSERT_EQ(run.status, 0) << run.output;
    const picture map = load(out);
    // The size is worked out here from the same level file, so the picture written by the separate
    // process is held to the layout's own arithmetic as well as to the screen limits.
    const glm::ivec2 expected = levelMapLayout(read(sourceRoot / "data/levels/level012.json")).size();
    EXPECT_EQ(map.width, expected.x);
    EXPECT_EQ(map.height, expected.y);
    EXPECT_LE(map.width, 1080);
    EXPECT_LE(map.height, 1920);
}

TEST(levelMap, platformsTntCoinsAndSkyWhereTheLevelPutsThem) {
    const levelObjectData level = read(workedExample);
    const levelMapLayout layout(level);
    const auto palette = scenes::boxInnerSideMaterials();
    struct probe {
        const char* what;
        glm::vec2 pixel;
        glm::ivec4 day, night;
    };
    const glm::ivec4 tnt = bytes(scenes::tntStickMaterial());
    const glm::ivec4 coin = bytes(scenes::coinLookMaterial());
    const glm::ivec4 start = glm::ivec4(glm::round(scenes::levelMap::dayLook.start * 255.0f));
    // Set 0's run: row 0 at y -10 starts at colour 2, step 1; row 1 at y -12 starts at 5 and
    // has TNT in boxes 0 and 5. Set 1's platform at y -110 runs 7, 9, 1, ...
    const probe probes[] = {
        {"row 0, box 1", layout.boxCentre(-10.0f, 1), bytes(palette[3]), bytes(palette[3])},
        {"row 1, box 0 (TNT)", layout.boxCentre(-12.0f, 0), tnt, tnt},
        {"row 1, box 1", layout.boxCentre(-12.0f, 1), bytes(palette[6]), bytes(palette[6])},
        {"row 1, box 5 (TNT)", layout.boxCentre(-12.0f, 5), tnt, tnt},
        {"set 1's platform, box 2", layout.boxCentre(-110.0f, 2), bytes(palette[1]), bytes(palette[1])},
        {"the coin at (0, -4)", layout.pixelOf(0.0f, -4.0f), coin, coin},
        {"the character at its start", layout.pixelOf(0.0f, scenes::player::reach.start), start, start},
        {"sky right of the panels",
         {float(layout.size().x - 2), float(layout.size().y / 2)},
         bytes(scenes::daySkyMaterial()),
         bytes(scenes::nightSkyMaterial())},
    };
    tempFolder tmp;
    for (const bool night : {false, true}) {
        const fs::path out = tmp / (night ? "night.png" : "day.png");
        const gameRun run = runGame("--level-map " + quoted(workedExample.string()) + (night ? " --night" : "") +
                                    " --out " + quoted(out.string()));
        ASSERT_EQ(run.status, 0) << run.output;
        const picture map = load(out);
        ASSERT_EQ(glm::ivec2(map.width, map.height), layout.size());
        for (const probe& p : probes) {
            const glm::ivec4 want = night ? p.night : p.day;
            const glm::ivec4 got = map.at(p.pixel);
            const glm::ivec4 off = glm::abs(got - want);
            EXPECT_LE(std::max(std::max(off.r, off.g), std::max(off.b, off.a)), 1)
                << (night ? "night: " : "day: ") << p.what << " at (" << p.pixel.x << ", " << p.pixel.y << ") is "
                << got.r << "," << got.g << "," << got.b << "," << got.a;
        }
    }
}

TEST(levelMap, aBrokenLevelIsReportedAndNoPictureWritten) {
    tempFolder tmp;
    std::string text;
    {
        std::ifstream in(workedExample);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The 14 is the length of the text being replaced, digit included. If the fixture's spelling
    // changes, find returns npos and replace throws, so the test cannot go on with an unbroken
    // level.
    text.replace(text.find("\"setNumber\": 2"), 14, "\"setNumber\": 0");
    tmp.write("broken.json", text);
    const fs::path out = tmp / "broken.png";
    const gameRun run =
        runGame("--level-map " + quoted((tmp / "broken.json").string()) + " --out " + quoted(out.string()));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find((tmp / "broken.json").string() + ": setNumber: must be between 1 and 1000, got 0"),
              std::string::npos)
        << run.output;
    // The temporary folder starts out empty, so a file here could only have come from this run.
    EXPECT_FALSE(fs::exists(out));
}

TEST(levelMap, aNumberThatNamesNoLevelIsToldByTheLevelsRange) {
    tempFolder tmp;
    for (const char* number : {"-1", "13", "1000", "99999999999"}) {
        SCOPED_TRACE(number);
        const fs::path out = tmp / "map.png";
        const gameRun run = runGame(std::string("--level-map ") + number + " --out " + quoted(out.string()));
        EXPECT_EQ(run.status, 2) << run.output;
        EXPECT_NE(run.output.find(std::string("--level-map ") + number + ": levels are 0 (the tutorial) to 12"),
                  std::string::npos)
            << run.output;
        EXPECT_FALSE(fs::exists(out));
    }
}

// Above the top of a leap from the start the character never is: that part of the map is
// veiled, and the same empty spot of the panel is darker there than below it.
TEST(levelMap, whatTheCharacterNeverReachesIsVeiled) {
    const levelMapLayout layout(read(workedExample));
    tempFolder tmp;
    for (const bool night : {false, true}) {
        SCOPED_TRACE(night ? "night" : "day");
        const fs::path out = tmp / "map.png";
        const gameRun run = runGame("--level-map " + quoted(workedExample.string()) + (night ? " --night" : "") +
                                    " --out " + quoted(out.string()));
        ASSERT_EQ(run.status, 0) << run.output;
        const picture map = load(out);
        const float highest = scenes::player::reach.highest;
        // Empty shaft at x = -9, above the veil's edge and below it, clear of its label.
        const glm::ivec4 veiled = map.at(layout.pixelOf(-9.0f, highest + 20.0f));
        const glm::ivec4 open = map.at(layout.pixelOf(-9.0f, highest - 30.0f));
        EXPECT_LT(veiled.r + veiled.g + veiled.b, open.r + open.g + open.b);
        EXPECT_EQ(map.at(layout.pixelOf(-9.0f, highest + 0.5f)), veiled);
        EXPECT_EQ(map.at(layout.pixelOf(-9.0f, highest - 0.5f)), open);
    }
}

TEST(levelMap, aLevelPastTheShippedOnesIsDrawnByItsNumber) {
    tempFolder tmp;
    const fs::path data = dataFolderWith(tmp / "data", levelsUpTo(13));
    const fs::path out = tmp / "map13.png";
    const gameRun run = runGame("--level-map 13 --data " + quoted(data.string()) + " --out " + quoted(out.string()));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("map of " + (data / "levels/level013.json").string()), std::string::npos) << run.output;
    const picture map = load(out);
    EXPECT_EQ(glm::ivec2(map.width, map.height), levelMapLayout(read(data / "levels/level013.json")).size());
}

// However deep the heights and wherever the end panel falls, no label runs off the picture:
// its outermost columns hold no ink of the labels.
TEST(levelMap, noLabelIsCutAtThePicturesEdges) {
    std::string text;
    {
        std::ifstream in(workedExample);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    const nlohmann::json example = nlohmann::json::parse(text);
    // Anything darker than half way from the sky to the labels' ink is ink.
    const glm::vec4 ink = scenes::levelMap::dayLook.text, sky = scenes::daySkyMaterial()->color;
    const float inkLimit = 0.5f * (ink.r + ink.g + ink.b + sky.r + sky.g + sky.b);
    tempFolder tmp;
    // 11 sets: the end panel ends the second row, at the right edge; 12: it starts the third
    // row, at the left edge, under heights of five characters.
    for (const int sets : {11, 12}) {
        SCOPED_TRACE(std::to_string(sets) + " sets");
        nlohmann::json level = example;
        level["setNumber"] = sets;
        while (int(level["allSetObjects"].size()) < sets) level["allSetObjects"].push_back(example["allSetObjects"][1]);
        tmp.write("deep.json", level.dump());
        const fs::path out = tmp / "deep.png";
        const gameRun run =
            runGame("--level-map " + quoted((tmp / "deep.json").string()) + " --out " + quoted(out.string()));
        ASSERT_EQ(run.status, 0) << run.output;
        const picture map = load(out);
        ASSERT_GT(map.width, 4);
        for (const int x : {0, 1, map.width - 2, map.width - 1})
            for (int y = 0; y < map.height; ++y) {
                const glm::vec3 c = glm::vec3(glm::ivec3(map.at({float(x), float(y)}))) / 255.0f;
                ASSERT_GT(c.r + c.g + c.b, inkLimit) << "ink at (" << x << ", " << y << ")";
            }
    }
}

}  // namespace
