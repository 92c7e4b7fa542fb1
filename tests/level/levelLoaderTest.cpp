/*
 * Runs the game in a harness over a temporary folder and checks what its level loader leaves
 * behind after reading a level file: records, label, error text, log lines and analytics events. A
 * test first prepares the progress store and, where it needs its own levels, a data folder; then
 * it boots the game and steps it, and the loader reads the current level by itself. Further reads
 * are asked for through loadCurrentLevel, with a listener counting the announcements. The last
 * test also runs the checker over the same folder and compares the two texts.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "level/levelChecker.h"
#include "level/levelFileReader.h"
#include "level/levelLoader.h"
#include "platform/core/log.h"
#include "platform/services/data_folder.h"
#include "platform/services/settings_store.h"
#include "platform/ui/label.h"
#include "scenes/playerTuning.h"
#include "support/gameHarness.h"
#include "support/tempFolder.h"

namespace {

struct loadListener {
    int heard = 0;
    void onLevelLoaded() { ++heard; }
};

// The result is dereferenced unchecked, so call this only once the game scene is up. Fetch the
// loader again after a scene reload, since each load makes a fresh one.
levelLoader& loaderOf(gameHarness& game) { return *game.world().findComponent<levelLoader>(true); }

// Holds one set, to match setNumber 1, and leaves out the other lists on purpose. Tests below rely
// on the y0 of 54 and on the exact spelling of "aEOL":1.
const char* validLevel = R"({"setNumber":1,"aEOL":1,"bEOL":2,"cEOL":3,
  "allSetObjects":[{"platforms":[{"colorStart":0,"colorStep":1,"y0":54,"TNTs":[]}]}]})";

}  // namespace

TEST(levelLoader, ReadsTheCurrentLevelsFileAndSetsTheLabel) {
    struct row {
        int level;
        const char* file;
        const char* label;
    };
    // File numbers are padded to three digits while the label's are not, and level 0 has an empty
    // label.
    for (const row& r : {row{0, "level000.json", ""}, row{1, "level001.json", "LV 1"}, row{7, "level007.json", "LV 7"},
                         row{12, "level012.json", "LV 12"}}) {
        tempFolder tmp;
        gameHarness game(tmp / "progress.db");
        game.boot();
        // Set between boot and the first step, so that the scene's own load already reads this
        // level.
        game.manager().currentLevel = r.level;
        game.run(1);
        levelLoader& loader = loaderOf(game);
        EXPECT_EQ(loader.levelNumber, r.level);
        EXPECT_EQ(loader.levelDataFileName, r.file);
        EXPECT_EQ(loader.levelNumberText->text(), r.label);
        EXPECT_TRUE(loader.levelError.empty()) << loader.levelError;
        EXPECT_EQ(loader.totalNumberOfSets, loader.levelData.setNumber);
        EXPECT_GT(loader.totalNumberOfSets, 0);
        EXPECT_FALSE(loader.levelLoadString.empty());
        const auto started = game.eventsOfType("analytics");
        // An assertion, not an expectation, because the next lines index the first event.
        ASSERT_EQ(started.size(), 1u) << r.file;
        EXPECT_EQ(started[0]["report"], "started");
        EXPECT_EQ(started[0]["level"], "LV_" + std::to_string(r.level));
    }
}

TEST(levelLoader, HidesTheLaterButtonsUntilALevelIsCompleted) {
    for (int timesPlayed : {0, 1}) {
        tempFolder tmp;
        // The store is a temporary that is gone by the end of this statement, before the game
        // opens the same file. For 0 nothing is written, so that pass covers a player with no
        // stored count at all.
        if (timesPlayed) bd::SettingsStore(tmp / "progress.db").setInt("timesPlayed", timesPlayed);
        gameHarness game(tmp / "progress.db");
        game.boot();
        game.run(1);
        levelLoader& loader = loaderOf(game);
        const bool shown = timesPlayed > 0;
        EXPECT_EQ(loader.levelSelectionBtn->activeSelf(), shown);
        EXPECT_EQ(loader.dayNightBtn->activeSelf(), shown);
        EXPECT_EQ(loader.levelNumberText->sceneObject().activeSelf(), shown);
    }
}

TEST(levelLoader, EveryLoadOfTheSceneReadsAgainAndReportsTheStartAgain) {
    tempFolder tmp;
    gameHarness game(tmp / "progress.db");
    game.boot();
    game.run(1);
    game.manager().reloadScene();
    game.run(60);
    // Three scene loads go with only two "started" reports, so one of the loads starts no level.
    EXPECT_EQ(game.world().loadCount(), 3);
    EXPECT_EQ(game.eventsOfType("analytics").size(), 2u);
    EXPECT_EQ(loaderOf(game).readCount, 1) << "a fresh loader per scene load";
}

TEST(levelLoader, ABrokenFileIsReportedAndNeverAnnounced) {
    struct row {
        const char* name;
        const char* text;  // nullptr: no file at all
        const char* expected;
    };
    const row rows[] = {
        {"missing file", nullptr, "level001.json"},
        {"malformed JSON", "{\"setNumber\": 1,\n  \"allSetObjects\": [ }", "line 2"},
        {"wrong type", R"({"setNumber":"two","aEOL":1,"bEOL":1,"cEOL":1,"allSetObjects":[{}]})", "setNumber"},
        {"too few TNT sets",
         R"({"setNumber":1,"aEOL":1,"bEOL":1,"cEOL":1,"allSetObjects":[{"platformSets":[{"colorStart":0,"colorStep":1,
            "colorStepRow":1,"y0":54,"rowNumber":3,"rowsOfTNTs":[1],"TNTsets":[]}]}]})",
         "allSetObjects[0].platformSets[0].TNTsets"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        tempFolder tmp;
        if (r.text) tmp.write("data/levels/level001.json", r.text);
        // Makes the folder in the missing-file case too, so that only the file itself is absent.
        std::filesystem::create_directories(tmp / "data/levels");
        // The history is shared by the whole process; without this, an error logged for an earlier
        // row could satisfy the search below.
        bd::Log::clearHistory();
        gameHarness game(tmp / "progress.db", tmp / "data");
        game.boot();
        game.run(3);
        levelLoader& loader = loaderOf(game);
        EXPECT_NE(loader.levelError.find(r.expected), std::string::npos) << loader.levelError;
        EXPECT_TRUE(game.eventsOfType("analytics").empty()) << "no level started";
        bool logged = false;
        for (const auto& line : bd::Log::history())
            logged |= line.error && line.text.find(r.expected) != std::string::npos;
        EXPECT_TRUE(logged);

        loadListener listener;
        loader.OnLevelLoaded.subscribe<&loadListener::onLevelLoaded>(&listener);
        // The scene's own read was over before the listener could subscribe, so the still broken
        // file is read once more with it attached.
        loader.loadCurrentLevel();
        EXPECT_EQ(listener.heard, 0);
        // The listener was subscribed by address and dies before the game does, so it has to be
        // detached first.
        loader.OnLevelLoaded.unsubscribe<&loadListener::onLevelLoaded>(&listener);
        EXPECT_EQ(game.world().sceneName(), "gameScene") << "the game keeps running";
    }
}

TEST(levelLoader, AGoodFileRaisesLevelLoadedOncePerRead) {
    tempFolder tmp;
    tmp.write("data/levels/level001.json", validLevel);
    gameHarness game(tmp / "progress.db", tmp / "data");
    game.boot();
    game.run(1);
    levelLoader& loader = loaderOf(game);
    loadListener listener;
    loader.OnLevelLoaded.subscribe<&loadListener::onLevelLoaded>(&listener);
    // The listener joined after the scene's own read, so the single announcement counted belongs
    // to this call.
    loader.loadCurrentLevel();
    EXPECT_EQ(listener.heard, 1);
    EXPECT_EQ(loader.levelData.aEOL, 1);
    EXPECT_EQ(loader.levelData.allSetObjects.at(0).platforms.at(0).y0, 54.0f);
    EXPECT_TRUE(loader.levelData.allSetObjects.at(0).coinSets.empty()) << "a missing list reads as empty";
    loader.OnLevelLoaded.unsubscribe<&loadListener::onLevelLoaded>(&listener);
}

// A retry may reuse the records of the text it read last, but only for that very text: every
// edit of the file, good or broken, is read as it stands.
TEST(levelLoader, EachReadSeesTheFileAsItStandsNow) {
    tempFolder tmp;
    tmp.write("data/levels/level001.json", validLevel);
    gameHarness game(tmp / "progress.db", tmp / "data");
    game.boot();
    game.run(1);
    levelLoader& loader = loaderOf(game);
    std::string edited = validLevel;
    // Swaps eight characters for eight, so the edited file has the same size as the valid one and
    // only its content tells them apart.
    edited.replace(edited.find("\"aEOL\":1"), 8, "\"aEOL\":7");
    struct row {
        std::string text;
        int aEOL;  // 0: the read is refused
    };
    // The first row repeats the text the scene has already read and the last repeats the row
    // before it, so both may reuse records; the fourth checks that a refused read does not spoil
    // the next good one.
    for (const row& r :
         {row{validLevel, 1}, row{edited, 7}, row{"{\"setNumber\": ", 0}, row{validLevel, 1}, row{validLevel, 1}}) {
        SCOPED_TRACE(r.text);
        tmp.write("data/levels/level001.json", r.text);
        // Emptied so that the values checked below can only come from this read, not from the one
        // before.
        loader.levelData = {};
        loader.loadCurrentLevel();
        if (r.aEOL == 0) {
            EXPECT_FALSE(loader.levelError.empty());
            continue;
        }
        EXPECT_TRUE(loader.levelError.empty()) << loader.levelError;
        EXPECT_EQ(loader.levelData.aEOL, r.aEOL);
        EXPECT_EQ(loader.levelData.allSetObjects.at(0).platforms.at(0).y0, 54.0f);
    }
}

// One reader and one set of limits: what the checker says of a level file is what the game says
// when it loads it, word for word.
TEST(levelLoader, TheGameAndTheCheckerSayTheSameOfEveryBadFile) {
    namespace fs = std::filesystem;
    struct row {
        const char* name;
        // Called once the shipped level001.json has been removed; it puts the broken replacement
        // at that path.
        std::function<void(const tempFolder&, const fs::path& file)> breakIt;
        const char* reason;
    };
    // Trailing spaces are legal JSON, so size is the only ground for refusal. The first case
    // captures this string by reference, so it must outlive the table.
    const std::string padded = std::string(validLevel) + std::string(2 * levelFileReader::maxFileBytes, ' ');
    // In the last case the brace, the quoted key, the colon and the space fill columns 1 to 9, so
    // the number starts at column 10.
    const row rows[] = {
        {"twice the size limit",
         [&](const tempFolder& t, const fs::path&) { t.write("data/levels/level001.json", padded); }, "too large"},
        {"a link out of the data folder",
         [](const tempFolder& t, const fs::path& file) {
             // The target is itself a valid level, so the refusal can only come from where the
             // link leads.
             t.write("elsewhere.json", validLevel);
             fs::create_symlink(t / "elsewhere.json", file);
         },
         "refused"},
        {"a folder", [](const tempFolder&, const fs::path& file) { fs::create_directory(file); }, "not a regular file"},
        {"a number too large",
         [](const tempFolder& t, const fs::path&) { t.write("data/levels/level001.json", "{\"aEOL\": 1e999}"); },
         "line 1, column 10: the number 1e999 is too large"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        tempFolder tmp;
        fs::create_directories(tmp / "data");
        // The copy creates "levels" but not its parent, hence the line before. The other shipped
        // levels stay intact, so the checker has just one bad file to tell of.
        fs::copy(BOXDIVE_TEST_DATA_DIR "/levels", tmp / "data/levels");
        const fs::path file = tmp / "data/levels/level001.json";
        // Creating a link or a folder fails where something already exists, so the path is freed
        // first.
        fs::remove(file);
        r.breakIt(tmp, file);

        std::ostringstream checked;
        EXPECT_EQ(checkLevelFolder(bd::DataFolder(tmp / "data"), "levels", scenes::player::reach, checked), 1);
        gameHarness game(tmp / "progress.db", tmp / "data");
        game.boot();
        game.run(1);
        const std::string& said = loaderOf(game).levelError;
        EXPECT_NE(said.find(r.reason), std::string::npos) << said;
        // Compares the checker's whole output, so one extra line about any other level would fail
        // this too.
        EXPECT_EQ(checked.str(), said + "\n");
    }
}
