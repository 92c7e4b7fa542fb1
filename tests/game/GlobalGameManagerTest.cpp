/*
 * Runs the game in process on throwaway save files and checks how its progress is loaded, clamped,
 * changed, stored and reported. Values are seeded into the save before a harness opens it, boot
 * loads them into the manager, and the tests then read or change the manager's fields. Where the
 * stored result matters, the harness sits in an inner block, so that it is gone before the file is
 * opened again. Tests that depend on scene loads, reports or delays also step the game frame by
 * frame. The log history is shared by the whole process, so tests that read it clear it first.
 */
#include <gtest/gtest.h>

#include <limits>

#include "game/GlobalGameManager.h"
#include "game/buttonManagerScript.h"
#include "platform/core/log.h"
#include "platform/services/settings_store.h"
#include "support/gameHarness.h"
#include "support/levelFolder.h"
#include "support/tempFolder.h"

namespace {

// Writes progress into a save file before the game starts.
void seedSave(const std::filesystem::path& file, std::initializer_list<std::pair<const char*, int>> values) {
    // The store lives only for this call, so the file is closed again before a harness opens it.
    bd::SettingsStore store(file);
    for (auto& [key, value] : values) store.setInt(key, value);
}

// The fallback of -999 is a value that no test expects, so a key that was never written fails the
// comparison and does not pass as 0.
int storedValue(const std::filesystem::path& file, const std::string& key, int missing = -999) {
    bd::SettingsStore store(file);
    return store.getInt(key, missing);
}

}  // namespace

TEST(GlobalGameManager, FreshInstallStartsAtLevelOneWithDefaults) {
    tempFolder tmp;
    gameHarness game(tmp / "progress.db");
    game.boot();
    GlobalGameManager& m = game.manager();
    EXPECT_EQ(m.unlockedLevelNumber, 1);
    EXPECT_EQ(m.currentLevel, 1);
    EXPECT_EQ(m.timesPlayed, 0);
    EXPECT_EQ(m.coins, 0);
    EXPECT_EQ(m.isDay, 1);
    EXPECT_EQ(m.isMuted, 0);
    EXPECT_EQ(m.totalLevelsNumber, 12);
    // The level number 12 is that of the last level, not a count. With the tutorial as level 0
    // there are 13 scores, at indexes 0 to 12.
    EXPECT_EQ(m.highScores, std::vector<int>(13, 0));
    EXPECT_EQ(game.world().time().targetFrameRate, 60);
}

TEST(GlobalGameManager, LoadsEverySavedValueAndClampsTheStartLevel) {
    tempFolder tmp;
    // 13 is what a player holds after passing level 12. It has to be kept as it is, while the
    // level to start at is brought down to 12.
    seedSave(tmp / "progress.db", {{"unlockedLevelNumber", 13},
                                   {"timesPlayed", 20},
                                   {"highScore_0", 7},
                                   {"highScore_12", 300},
                                   {"coinsNumber", 450},
                                   {"isDay", 0},
                                   {"isMuted", 1}});
    gameHarness game(tmp / "progress.db");
    game.boot();
    GlobalGameManager& m = game.manager();
    EXPECT_EQ(m.unlockedLevelNumber, 13);
    EXPECT_EQ(m.currentLevel, 12) << "a player past the last level starts at the last level";
    EXPECT_EQ(m.timesPlayed, 20);
    EXPECT_EQ(m.highScores[0], 7);
    EXPECT_EQ(m.highScores[12], 300);
    EXPECT_EQ(m.coins, 450);
    EXPECT_EQ(m.isDay, 0);
    EXPECT_EQ(m.isMuted, 1);
}

TEST(GlobalGameManager, SavesOnlyWhatChangesAndAddsCoins) {
    tempFolder tmp;
    const auto save = tmp / "progress.db";
    seedSave(save, {{"unlockedLevelNumber", 5}, {"coinsNumber", 100}, {"highScore_3", 40}});
    {
        gameHarness game(save);
        game.boot();
        GlobalGameManager& m = game.manager();
        // saveHighScores takes no level: it writes the score of the current one, so this line
        // makes highScore_3 the key in play.
        m.currentLevel = 3;
        // Drops what the boot itself recorded, so the check for no events speaks only of the three
        // calls that follow.
        game.world().events().clear();

        m.saveLevelNumberUnlocked(5);  // equal: nothing
        m.saveLevelNumberUnlocked(1);  // lower (the tutorial passes 1): nothing
        m.saveHighScores(39);          // lower: nothing
        EXPECT_TRUE(game.world().events().empty()) << "no write for unchanged values";

        // The two rules differ on equal values: an equal score is stored again, while an equal
        // unlocked level is not.
        m.saveHighScores(40);  // equal: written again
        const auto saved = tracedEvents(game.world().events());
        ASSERT_EQ(saved.size(), 1u);
        EXPECT_EQ(saved[0]["key"], "highScore_3");

        // The argument is an amount to add, not a new total: 100 from the save plus 25 gives 125.
        m.saveCoins(25);
        m.saveLevelNumberUnlocked(6);
        m.addAndSaveTimesPlayed();
        m.saveLightsOn(0);
        m.saveMuted(1);
        EXPECT_EQ(m.coins, 125);
    }
    // The harness has gone out of scope here, so these values come from the file and not from the
    // running manager.
    EXPECT_EQ(storedValue(save, "coinsNumber"), 125);
    EXPECT_EQ(storedValue(save, "unlockedLevelNumber"), 6);
    EXPECT_EQ(storedValue(save, "highScore_3"), 40);
    EXPECT_EQ(storedValue(save, "timesPlayed"), 1);
    EXPECT_EQ(storedValue(save, "isDay"), 0);
    EXPECT_EQ(storedValue(save, "isMuted"), 1);
}

TEST(GlobalGameManager, PassingTheLastLevelUnlocksThirteenAndTheNextStartIsTwelve) {
    tempFolder tmp;
    const auto save = tmp / "progress.db";
    {
        gameHarness game(save);
        game.boot();
        game.manager().currentLevel = 12;
        game.manager().saveLevelNumberUnlocked(13);
    }
    EXPECT_EQ(storedValue(save, "unlockedLevelNumber"), 13);
    gameHarness again(save);
    again.boot();
    // The unlocked level was stored as 13, but there is no level 13 to load, so the second start
    // has to settle on 12.
    EXPECT_EQ(again.manager().currentLevel, 12);
}

TEST(GlobalGameManager, ReportsCarryTheLevelName) {
    tempFolder tmp;
    gameHarness game(tmp / "progress.db");
    game.boot();
    game.run(1);
    // A start makes a report of its own. Running one frame and then clearing leaves only what the
    // calls below produce.
    game.events.clear();
    game.manager().currentLevel = 0;
    game.manager().MoravelGameSuccess(17);
    game.manager().saveHighScores(17);
    // The level is switched before the reports are collected. The first one must still say LV_0,
    // so the name has to be taken when the call is made.
    game.manager().currentLevel = 12;
    game.manager().MoravelGameFail(3);
    game.run(1);
    const auto reports = game.eventsOfType("analytics");
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0]["level"], "LV_0");
    EXPECT_EQ(reports[0]["completed"], true);
    EXPECT_EQ(reports[0]["score"], 17);
    EXPECT_EQ(reports[1]["level"], "LV_12");
    EXPECT_EQ(reports[1]["completed"], false);
    // Reporting a success or a failure stores nothing. The single write comes from saveHighScores,
    // made while level 0 was current.
    ASSERT_EQ(game.eventsOfType("saved").size(), 1u);
    EXPECT_EQ(game.eventsOfType("saved")[0]["key"], "highScore_0");
}

TEST(GlobalGameManager, ASecondManagerRemovesItselfAndTheFirstKeepsItsProgress) {
    tempFolder tmp;
    gameHarness game(tmp / "progress.db");
    game.boot();
    game.run(1);
    GlobalGameManager* first = GlobalGameManager::instance;
    // Set in memory and never saved, so a manager that took over and loaded the save would not
    // show 999.
    first->coins = 999;
    bd::SceneObject& second = game.world().createObject("GlobalGameManager");
    // The first manager has to remain the instance as soon as the second is added; the second is
    // gone after the frame that follows.
    second.addComponent<GlobalGameManager>();
    EXPECT_EQ(GlobalGameManager::instance, first);
    game.run(1);
    EXPECT_EQ(game.world().findIncludingInactive("GlobalGameManager"), &first->sceneObject());
    int managers = 0;
    // The lookup by name returns a single object, so the components are counted as well to show
    // that no second manager is left.
    game.world().forEachObject([&](bd::SceneObject& o) { managers += o.getComponent<GlobalGameManager>() != nullptr; });
    EXPECT_EQ(managers, 1);
    EXPECT_EQ(GlobalGameManager::instance->coins, 999);
}

TEST(GlobalGameManager, SurvivesReloadsAndNextLevelStopsAtTheLast) {
    tempFolder tmp;
    gameHarness game(tmp / "progress.db");
    game.boot();
    game.run(1);
    GlobalGameManager* manager = GlobalGameManager::instance;
    // This pointer is good only for the present scene. After the reload the buttons are looked up
    // again, whereas the manager pointer stays valid because the manager outlives scene loads.
    buttonManagerScript* buttons = game.world().findComponent<buttonManagerScript>();
    ASSERT_NE(buttons, nullptr);

    manager->currentLevel = 12;
    buttons->loadNextLevel();
    // Sixty frames leave time for the change of scene to finish before the state is read.
    game.run(60);
    EXPECT_EQ(GlobalGameManager::instance, manager);
    EXPECT_EQ(manager->currentLevel, 12);
    EXPECT_EQ(game.world().loadCount(), 3) << "launch, first game scene, the reload";

    manager->currentLevel = 4;
    game.world().findComponent<buttonManagerScript>()->loadNextLevel();
    game.run(60);
    EXPECT_EQ(manager->currentLevel, 5);
}

TEST(GlobalGameManager, ReloadAfterFadesOutOnlyOnceTheDelayHasPassed) {
    tempFolder tmp;
    gameHarness game(tmp / "progress.db");
    game.boot();
    game.run(1);
    // At 60 frames a second, 149 frames cover about 2.483 s, so no Fader may exist yet; one more
    // makes 2.5 s and it has to appear.
    game.manager().reloadeAfter(2.5f);
    game.run(149);  // frames 1..149 start before 2.5 s
    EXPECT_EQ(game.world().findIncludingInactive("Fader"), nullptr);
    game.run(1);
    EXPECT_NE(game.world().findIncludingInactive("Fader"), nullptr);
}

TEST(GlobalGameManager, SavedValuesOutOfRangeAreClampedAndCountsAtTheTopStayThere) {
    constexpr int top = std::numeric_limits<int>::max();
    tempFolder tmp;
    const auto save = tmp / "progress.db";
    // Each value breaks its range in its own way: an unlocked level below 1, two counts already at
    // the top, a negative score, and a flag that is neither 0 nor 1. On loading they become 1,
    // stay as they are, become 0 and become 1.
    seedSave(
        save,
        {{"unlockedLevelNumber", -1}, {"timesPlayed", top}, {"coinsNumber", top}, {"highScore_4", -20}, {"isDay", 7}});
    {
        gameHarness game(save);
        game.boot();
        GlobalGameManager& m = game.manager();
        EXPECT_EQ(m.unlockedLevelNumber, 1);
        EXPECT_EQ(m.currentLevel, 1) << "the start level has a file";
        EXPECT_EQ(m.highScores[4], 0);
        EXPECT_EQ(m.isDay, 1);
        // Adding to the largest int would overflow, which is undefined for signed numbers, so the
        // sum has to stop at the top. The same holds for the play count on the next line.
        m.saveCoins(500);
        m.addAndSaveTimesPlayed();
        EXPECT_EQ(m.coins, top);
        EXPECT_EQ(m.timesPlayed, top);
    }
    EXPECT_EQ(storedValue(save, "coinsNumber"), top);
    EXPECT_EQ(storedValue(save, "timesPlayed"), top);
    // The temporary store is destroyed at the end of this statement, so the file is closed before
    // the next harness opens it.
    bd::SettingsStore(save).setInt("unlockedLevelNumber", 1000000);
    gameHarness huge(save);
    huge.boot();
    // At most one past the last level a data folder can hold; the start level has a file.
    EXPECT_EQ(huge.manager().unlockedLevelNumber, 1000);
    // The two limits are separate: the unlocked level is cut to 1000, while the start level
    // follows the folder in use, whose last level is 12.
    EXPECT_EQ(huge.manager().currentLevel, 12);
}

// The levels are the data folder's. A save made when the game had fewer levels, or more, opens
// with every value it holds, nothing in it taken for damage, and starts at a level the folder has.
TEST(GlobalGameManager, TheLevelsAreTheDataFoldersAndASaveKeepsAllItHolds) {
    using SavedValues = std::vector<std::pair<const char*, int>>;
    struct row {
        const char* name;
        std::vector<int> levels;
        SavedValues saved;
        int lastLevel;
        int unlocked;
        int current;
    };
    // Two rows share this save, so only the folder differs between them. With 12 as the last level
    // the player starts at 12; with a level 13 present, the same stored 13 becomes the start
    // level.
    const SavedValues pastTheShipped{{"unlockedLevelNumber", 13}, {"highScore_12", 300}, {"highScore_1", 40}};
    const row rows[] = {
        {"a save past the shipped levels", levelsUpTo(12), pastTheShipped, 12, 13, 12},
        {"the same save meets a fourteenth level", levelsUpTo(13), pastTheShipped, 13, 13, 13},
        {"a save made with fifteen levels, back with thirteen",
         levelsUpTo(12),
         {{"unlockedLevelNumber", 15}, {"highScore_13", 77}, {"highScore_14", 5}},
         12,
         15,
         12},
        {"a fresh save, a gap after level 3", {0, 1, 2, 3, 5}, {}, 3, 1, 1},
        {"a save past the gap", {0, 1, 2, 3, 5}, {{"unlockedLevelNumber", 6}, {"highScore_5", 9}}, 3, 6, 3},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        tempFolder tmp;
        const auto save = tmp / "progress.db";
        {
            // seedSave takes an initializer list, which a vector cannot be passed as, so the rows
            // are written here. The block closes the store before the game opens the file.
            bd::SettingsStore store(save);
            for (const auto& [key, value] : r.saved) store.setInt(key, value);
        }
        bd::Log::clearHistory();
        bd::Log::setQuiet(true);
        {
            gameHarness game(save, dataFolderWith(tmp / "data", r.levels));
            game.boot();
            const GlobalGameManager& m = game.manager();
            EXPECT_EQ(m.totalLevelsNumber, r.lastLevel);
            EXPECT_EQ(m.unlockedLevelNumber, r.unlocked);
            EXPECT_EQ(m.currentLevel, r.current);
            // An assertion that stops the test, because the loop below indexes the scores up to
            // the last level.
            ASSERT_EQ(m.highScores.size(), std::size_t(r.lastLevel + 1)) << "a best score for each level";
            for (const auto& [key, value] : r.saved)
                for (int level = 0; level <= r.lastLevel; ++level) {
                    // Finds the level a saved key belongs to. A key such as highScore_13 in a
                    // folder that ends at 12 matches no level here; it is only checked in the file
                    // further down.
                    if (GlobalGameManager::highScoreKey(level) == key) {
                        EXPECT_EQ(m.highScores[std::size_t(level)], value) << key;
                    }
                }
        }
        bd::Log::setQuiet(false);
        // A message from the settings store would mean that it took some value for damage, for
        // instance a score of a level the folder does not have.
        for (const auto& line : bd::Log::history())
            EXPECT_EQ(line.text.find("settings store"), std::string::npos) << line.text;
        // Reads the file after the game has closed it. With 12 as the last level, highScore_13
        // still has to be 77 and the unlocked level 15, so clamping the start level must not be
        // written back over them.
        for (const auto& [key, value] : r.saved) EXPECT_EQ(storedValue(save, key), value) << key;
    }
}

TEST(GlobalGameManager, AGapInTheLevelsIsReportedOnceForTheWholeRun) {
    tempFolder tmp;
    // Cleared before the harness is built, so that a report made while it is being set up is
    // counted too.
    bd::Log::clearHistory();
    bd::Log::setQuiet(true);
    gameHarness game(tmp / "progress.db", dataFolderWith(tmp / "data", {0, 1, 2, 3, 5}));
    game.boot();
    game.run(1);
    // Each reload loads the scene again, which is where a report tied to the scene and not to the
    // run would be repeated.
    for (int reload = 0; reload < 2; ++reload) {
        game.manager().reloadScene();
        game.run(60);
    }
    bd::Log::setQuiet(false);
    EXPECT_EQ(game.world().loadCount(), 4) << "launch, the game scene, two reloads";
    std::vector<std::string> told;
    for (const auto& line : bd::Log::history())
        if (line.text.find("level004.json") != std::string::npos) told.push_back(line.text);
    // Comparing with a list of one checks the wording and the count together: a second report
    // would make the list longer.
    EXPECT_EQ(told, std::vector<std::string>{(tmp / "data/levels/level004.json").string() +
                                             ": missing; the levels end at level 3, and level005.json after it is "
                                             "not played"});
}
