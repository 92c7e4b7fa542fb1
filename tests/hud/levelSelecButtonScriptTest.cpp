// The level selection screen in the real game, headless, with a temporary save file: opened
// from the start screen's button, built from the progress, choosing a level reloads into it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "hud/levelScreenSetupScript.h"
#include "hud/levelSelecButtonScript.h"
#include "level/levelLoader.h"
#include "platform/core/log.h"
#include "platform/services/settings_store.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "scenes/playHud.h"
#include "support/gameHarness.h"
#include "support/levelFolder.h"
#include "support/tempFolder.h"

namespace {

using SavedValues = std::vector<std::pair<std::string, int>>;

// The tests call openWith() first: it fills `game` and `grid`, which the helpers below use without
// checking.
class LevelSelectionTest : public ::testing::Test {
protected:
    // Starts the game with `saved` in the save file and opens the level selection screen; from
    // a data folder of `levels` (none: the shipped one), at level `current` (0: the saved one).
    void openWith(const SavedValues& saved, const std::vector<int>& levels = {}, int current = 0) {
        {
            // The block ends the store's life before the harness is given the same progress.db, so
            // the values are written before the game starts on them.
            bd::SettingsStore store(tmp / "progress.db");
            // A level finished once, so the start screen offers the level selection.
            store.setInt("timesPlayed", 1);
            for (const auto& [key, value] : saved) store.setInt(key, value);
        }
        // An empty path stands for the shipped data; a list of levels gets its own folder under
        // `tmp`.
        game = std::make_unique<gameHarness>(
            tmp / "progress.db", levels.empty() ? std::filesystem::path() : dataFolderWith(tmp / "data", levels));
        // The scene builder is registered before boot(), and the level is set after boot() but
        // before the first frame. A `current` of 0 leaves the manager's level alone, so the
        // tutorial cannot be asked for this way.
        withPlayHud(game->world());
        game->boot();
        if (current > 0) game->manager().currentLevel = current;
        game->run(1);
        bd::Button* opener = bd::findActiveButton(world(), "levelSelectionBtn");
        ASSERT_NE(opener, nullptr);
        ASSERT_TRUE(opener->click());
        game->run(2);  // the grid is built, then its buttons set themselves up
        grid = world().findComponent<levelScreenSetupScript>();
        ASSERT_NE(grid, nullptr);
    }

    // The game scene with its play HUD, whether or not the scene builds that itself yet.
    static void withPlayHud(bd::World& w) {
        // The builder serves the reloads as well as the first load, so the scene entered by
        // choosing a level has its HUD too. The screen starts closed, hence the search that
        // includes inactive objects: without it the HUD could be built a second time beside the
        // first.
        w.scenes().add(scenes::game, [](bd::World& world) {
            scenes::buildGameScene(world);
            if (!world.findIncludingInactive("levelSelectionCanvas"))
                scenes::buildPlayHud(world, *world.findIncludingInactive("canvas"));
        });
    }

    bd::World& world() { return game->world(); }

    // The grid's children in their order, hidden ones included, so entry k is slot k of the page:
    // level k + 1 on the first page, level 12 + k + 1 on the second.
    std::vector<levelSelecButtonScript*> buttons() {
        std::vector<levelSelecButtonScript*> out;
        for (bd::SceneObject* child : grid->sceneObject().children())
            out.push_back(child->getComponent<levelSelecButtonScript>());
        return out;
    }

    // Both views are looked at, here and in looksUnlocked(), so a button that shows both or
    // neither counts as neither locked nor unlocked.
    bool looksLocked(const levelSelecButtonScript& b) {
        return b.lockedLevelView->activeSelf() && !b.unlockeLevelView->activeSelf();
    }
    bool looksUnlocked(const levelSelecButtonScript& b) {
        return !b.lockedLevelView->activeSelf() && b.unlockeLevelView->activeSelf();
    }
    // bestScoreLabel is a scene object that carries a label, unlike numberView, whose text is read
    // directly.
    std::string bestShown(const levelSelecButtonScript& b) {
        return b.bestScoreLabel->getComponent<bd::Label>()->text();
    }

    // Runs frame by frame and stops at the first one that changes the load count, so the caller
    // decides how far the new scene has got. The count is taken on entry: a reload that happened
    // earlier is not seen. Returns false when `limit` frames pass without one.
    bool runUntilReloaded(int limit = 240) {
        const int loads = world().loadCount();
        for (int i = 0; i < limit && world().loadCount() == loads; ++i) game->run(1);
        return world().loadCount() != loads;
    }

    // Declared before `game` so that it is destroyed after it: the folder with the save file and
    // levels outlives the game that uses them.
    tempFolder tmp;
    std::unique_ptr<gameHarness> game;
    // Belongs to the scene that openWith() opened. After a reload the tests look objects up again
    // through world() instead of using this pointer.
    levelScreenSetupScript* grid = nullptr;
};

// The two numbers differ once the progress runs past the last level: 13 unlocked still gives only
// 12 open buttons.
struct Unlocking {
    int unlocked;
    int lastOpen;  // the highest button that shows its number
};

// WithParamInterface adds the parameter alone. TestWithParam would bring in a second
// ::testing::Test base beside the fixture's own.
class LevelSelectionLocks : public LevelSelectionTest, public ::testing::WithParamInterface<Unlocking> {};

}  // namespace

// Bests are saved for levels 1, 3 and 12 whatever is unlocked, so a locked level with a best is
// covered too: with 1 unlocked, button 3 must show an empty text and not 250.
TEST_P(LevelSelectionLocks, OpensTheUnlockedLevelsWithTheirBestAndLocksTheRest) {
    const Unlocking u = GetParam();
    openWith({{"unlockedLevelNumber", u.unlocked}, {"highScore_1", 17}, {"highScore_3", 250}, {"highScore_12", 9}});
    const std::vector<levelSelecButtonScript*> all = buttons();
    // Fatal, because the loop below indexes twelve entries.
    ASSERT_EQ(all.size(), 12u) << "one button for each regular level, none for the tutorial";
    for (int level = 1; level <= 12; ++level) {
        const levelSelecButtonScript& b = *all[static_cast<std::size_t>(level - 1)];
        SCOPED_TRACE("level " + std::to_string(level));
        EXPECT_EQ(b.index, level);
        EXPECT_EQ(b.sceneObject().name(), "levelButton" + std::to_string(level));
        if (level <= u.lastOpen) {
            EXPECT_TRUE(looksUnlocked(b));
            EXPECT_EQ(b.numberView->text(), std::to_string(level));
            // An open level without a saved best shows 0: with 5 unlocked the first five buttons
            // read 17, 0, 250, 0, 0.
            const int best = level == 1 ? 17 : level == 3 ? 250 : level == 12 ? 9 : 0;
            EXPECT_EQ(bestShown(b), std::to_string(best));
        } else {
            EXPECT_TRUE(looksLocked(b));
            EXPECT_EQ(b.numberView->text(), "") << "a locked button keeps the template's labels";
            EXPECT_EQ(bestShown(b), "");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Progress, LevelSelectionLocks,
                         ::testing::Values(Unlocking{1, 1}, Unlocking{5, 5}, Unlocking{12, 12},
                                           // Past the last level: everything open, no thirteenth button.
                                           Unlocking{13, 12}));

TEST_F(LevelSelectionTest, ALockedLevelIgnoresTheClickAndAnUnlockedOneIsPlayed) {
    openWith({{"unlockedLevelNumber", 5}});
    const int levelBefore = game->manager().currentLevel;
    const int loads = world().loadCount();

    // The locked button accepts the click and returns true, so the refusal has to be read from its
    // effects: thirty frames later neither the level nor the load count has changed.
    ASSERT_TRUE(bd::findActiveButton(world(), "levelButton6")->click());
    game->run(30);
    EXPECT_EQ(game->manager().currentLevel, levelBefore);
    EXPECT_EQ(world().loadCount(), loads);

    ASSERT_TRUE(bd::findActiveButton(world(), "levelButton5")->click());
    // The level changes within the click itself; the reload comes in a later frame.
    EXPECT_EQ(game->manager().currentLevel, 5);
    // Cleared after the click and before the reload, so the single analytics report counted below
    // is the one sent on entering the level.
    game->events.clear();
    ASSERT_TRUE(runUntilReloaded());
    game->run(1);
    const auto reports = game->eventsOfType("analytics");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0]["report"], "started");
    EXPECT_EQ(reports[0]["level"], "LV_5");
    EXPECT_EQ(world().findComponent<levelLoader>()->levelDataFileName, "level005.json");
    EXPECT_FALSE(world().findIncludingInactive("levelSelectionCanvas")->activeSelf())
        << "the reloaded scene starts with the screen closed";
}

TEST_F(LevelSelectionTest, TheCloseButtonPutsTheScreenAway) {
    openWith({});
    // The pointer stays good after closing, since the screen is only deactivated. That also hides
    // its buttons from findActiveButton(), which the last check relies on.
    bd::SceneObject* screen = world().findIncludingInactive("levelSelectionCanvas");
    ASSERT_TRUE(screen->activeSelf());
    ASSERT_TRUE(bd::findActiveButton(world(), "levelSelectionCloseBtn")->click());
    EXPECT_FALSE(screen->activeSelf());
    EXPECT_EQ(bd::findActiveButton(world(), "levelButton1"), nullptr);
}

TEST_F(LevelSelectionTest, EnablingAllLevelsOnlyLogsIt) {
    openWith({{"unlockedLevelNumber", 2}});
    // The history is shared by the whole process; emptying it makes sure that back() is an entry
    // written after this point.
    bd::Log::clearHistory();
    // Quiet does not stop the recording: the entry is still read from the history below.
    bd::Log::setQuiet(true);
    grid->enableAllLevels();
    bd::Log::setQuiet(false);
    ASSERT_FALSE(bd::Log::history().empty());
    EXPECT_EQ(bd::Log::history().back().text, "enableAllLevels called......");
    EXPECT_FALSE(bd::Log::history().back().error);
    // With 2 unlocked, entries 1 and 2 are levels 2 and 3, the two sides of the lock; both must
    // look as they did before the call.
    const std::vector<levelSelecButtonScript*> all = buttons();
    EXPECT_TRUE(looksUnlocked(*all[1]));
    EXPECT_TRUE(looksLocked(*all[2]));
}

// --- more levels than a page: twelve at a time, the page buttons under the grid

namespace {

// Level 0 has a file but no button, so lastLevel 13 means fourteen files and thirteen buttons. The
// page opened follows from the current level as (current - 1) / 12: level 13 gives 1, level 24
// also 1, level 25 gives 2.
struct Paging {
    const char* name;
    int lastLevel;  // of the data folder: levels 0 to lastLevel
    int unlocked;
    int current;
    int openPage;  // from 0
    int pages;
};

// GoogleTest finds this by its name and prints the case's name; otherwise it would show the
// struct's raw bytes.
void PrintTo(const Paging& p, std::ostream* os) { *os << p.name; }

class LevelSelectionPages : public LevelSelectionTest, public ::testing::WithParamInterface<Paging> {
protected:
    // Each shown button stands for its level of page `page`, locked or open by the progress,
    // and the others of the page's twelve are hidden.
    void expectPage(int page, int lastLevel, int unlocked) {
        SCOPED_TRACE("page " + std::to_string(page + 1));
        EXPECT_EQ(grid->page(), page);
        const std::vector<levelSelecButtonScript*> all = buttons();
        ASSERT_EQ(all.size(), 12u) << "one page of buttons, whatever the number of levels";
        for (std::size_t k = 0; k < all.size(); ++k) {
            // Slot 0 of page 1 is level 13. With lastLevel 13 the other eleven slots of that page
            // must be hidden.
            const int level = page * 12 + int(k) + 1;
            const levelSelecButtonScript& b = *all[k];
            if (level > lastLevel) {
                EXPECT_FALSE(b.sceneObject().activeSelf()) << "slot " << k << " past the last level";
                continue;
            }
            SCOPED_TRACE("level " + std::to_string(level));
            ASSERT_TRUE(b.sceneObject().activeSelf());
            EXPECT_EQ(b.index, level);
            EXPECT_EQ(b.sceneObject().name(), levelScreenSetupScript::buttonName(level));
            if (level <= unlocked) {
                EXPECT_TRUE(looksUnlocked(b));
                EXPECT_EQ(b.numberView->text(), std::to_string(level));
                // Only level 13 has a saved best. Its button showed level 1 with 0 on the first
                // page, so 130 proves that the best is read anew when the page turns.
                EXPECT_EQ(bestShown(b), level == 13 ? "130" : "0");
            } else {
                EXPECT_TRUE(looksLocked(b));
                // The same buttons serve every page, so the texts of the page before must be gone.
                // With 15 unlocked, slot 3 shows level 4 open and then level 16 locked, with both
                // texts empty again.
                EXPECT_EQ(b.numberView->text(), "") << "a locked button shows the template's labels";
                EXPECT_EQ(bestShown(b), "");
            }
            // A current level that is still locked gets no mark: at level 25 with 20 unlocked, no
            // button on any page has one.
            EXPECT_EQ(b.currentLevelMark->activeSelf(), level == game->manager().currentLevel && level <= unlocked);
        }
        // Rounds up: 13 levels give 24 / 12 = 2 pages, 24 give 35 / 12 = 2, and 30 give 41 / 12 =
        // 3.
        const int pages = (lastLevel + 11) / 12;
        EXPECT_EQ(grid->pageLabel->text(), std::to_string(page + 1) + " / " + std::to_string(pages));
        EXPECT_EQ(grid->previousPageBtn->interactable(), page > 0);
        EXPECT_EQ(grid->nextPageBtn->interactable(), page + 1 < pages);
    }
};

}  // namespace

TEST_P(LevelSelectionPages, OpensOnTheCurrentLevelsPageAndTurnsThroughEveryLevel) {
    const Paging p = GetParam();
    openWith({{"unlockedLevelNumber", p.unlocked}, {"highScore_13", 130}}, levelsUpTo(p.lastLevel), p.current);
    ASSERT_NE(grid->pageLabel, nullptr) << "more levels than a page: the page buttons are there";
    EXPECT_EQ(grid->pages(), p.pages);
    expectPage(p.openPage, p.lastLevel, p.unlocked);
    // On to the last page, one past it does nothing; back to the first, one before it neither.
    for (int page = p.openPage + 1; page <= p.pages; ++page) {
        // click() returns false on a button that is not interactable. From page 0 of 2, the first
        // round turns to page 1; the second expects a refused click, and std::min keeps the
        // expected page at 1.
        ASSERT_TRUE(bd::findActiveButton(world(), "nextPageBtn")->click() == (page < p.pages));
        game->run(1);
        expectPage(std::min(page, p.pages - 1), p.lastLevel, p.unlocked);
    }
    // The loop above ends on the last page, so this one starts one before it. With three pages it
    // expects 1, then 0, then a refused click at -1 that leaves page 0 showing.
    for (int page = p.pages - 2; page >= -1; --page) {
        ASSERT_TRUE(bd::findActiveButton(world(), "previousPageBtn")->click() == (page >= 0));
        game->run(1);
        expectPage(std::max(page, 0), p.lastLevel, p.unlocked);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Folders, LevelSelectionPages,
    ::testing::Values(Paging{"FourteenFromLevelOne", 13, 14, 1, 0, 2}, Paging{"FourteenAtTheLast", 13, 14, 13, 1, 2},
                      Paging{"ThirtyAtLevelTwentyFive", 30, 20, 25, 2, 3},
                      // Open levels on the first page, locked ones on the next in the same buttons.
                      Paging{"ThirtyFromLevelOne", 30, 15, 1, 0, 3},
                      Paging{"TwentyFourFillTwoPages", 24, 24, 24, 1, 2}),
    [](const auto& test) { return std::string(test.param.name); });

// Twelve levels with buttons fill exactly one page. The searches include inactive objects, so the
// page buttons must not have been built at all, not merely be hidden.
TEST_F(LevelSelectionTest, TheShippedLevelsFitOnePageWithoutPageButtons) {
    openWith({{"unlockedLevelNumber", 13}});
    EXPECT_EQ(grid->pages(), 1);
    EXPECT_EQ(world().findIncludingInactive("levelPages"), nullptr);
    EXPECT_EQ(world().findIncludingInactive("nextPageBtn"), nullptr);
    EXPECT_EQ(buttons().size(), 12u);
}

TEST_F(LevelSelectionTest, ALevelOnALaterPageIsPlayed) {
    // Level 1 is current, so the screen opens on the first page, where no button bears level 13's
    // name yet.
    openWith({{"unlockedLevelNumber", 14}}, levelsUpTo(13), 1);
    EXPECT_EQ(bd::findActiveButton(world(), "levelButton13"), nullptr) << "on the second page";
    ASSERT_TRUE(bd::findActiveButton(world(), "nextPageBtn")->click());
    game->run(1);
    ASSERT_TRUE(bd::findActiveButton(world(), "levelButton13")->click());
    EXPECT_EQ(game->manager().currentLevel, 13);
    ASSERT_TRUE(runUntilReloaded());
    game->run(1);
    EXPECT_EQ(world().findComponent<levelLoader>()->levelDataFileName, "level013.json");
    EXPECT_TRUE(world().findComponent<levelLoader>()->levelError.empty());
}
