// The score keeper in the real game scene, headless, with a temporary save file.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "hud/ScoreManager.h"
#include "platform/render/particle_system.h"
#include "platform/services/settings_store.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "probe/traceProbe.h"
#include "scenes/hudLayout.h"
#include "support/gameHarness.h"
#include "support/levelFolder.h"
#include "support/tempFolder.h"

namespace {

using SavedValues = std::vector<std::pair<std::string, int>>;

// Ends the level from inside a frame, as the character's contacts and delayed calls do, so
// the count-up takes its first step in the frame after.
class levelFinisher : public bd::Component {
public:
    glm::vec3 playerPos{0.0f};
    bool isDiving = false;
    void update() override {
        // update() comes round each frame, but the level may end only once.
        if (done) return;
        done = true;
        ScoreManager::instance->showHighScores(playerPos, isDiving);
    }

private:
    bool done = false;
};

class ScoreManagerTest : public ::testing::Test {
protected:
    // Starts the game scene at `level` with `saved` already in the save file, from a data
    // folder of `levels` (none: the shipped one).
    void startLevel(int level, const SavedValues& saved = {}, const std::vector<int>& levels = {}) {
        {
            // The inner scope closes this store before the game opens the same file.
            bd::SettingsStore store(tmp / "progress.db");
            for (const auto& [key, value] : saved) store.setInt(key, value);
        }
        game = std::make_unique<gameHarness>(
            tmp / "progress.db", levels.empty() ? std::filesystem::path() : dataFolderWith(tmp / "data", levels));
        game->boot();
        // The level is chosen between boot and the first frame, so the scene that comes up in that
        // frame is already the wanted one.
        game->manager().currentLevel = level;
        game->run(1);
        ASSERT_NE(ScoreManager::instance, nullptr);
        ASSERT_TRUE(score().started());
        // Drops what starting up recorded, so that savesAndReports() lists only what the test
        // itself brings about.
        game->events.clear();
    }

    // Runs one frame in which the level ends.
    void finishInNextFrame(glm::vec3 playerPos, bool isDiving) {
        // The component is added between frames and its update() ends the level within the single
        // frame run here. When this returns, the coin label has not yet taken a step of its
        // count-up.
        levelFinisher& finisher = world().createObject("levelFinisher").addComponent<levelFinisher>();
        finisher.playerPos = playerPos;
        finisher.isDiving = isDiving;
        game->run(1);
    }

    // Looks the keeper up anew on each call, because a scene reload replaces it. A reference held
    // across a reload would point at the old one.
    ScoreManager& score() { return *ScoreManager::instance; }
    GlobalGameManager& manager() { return game->manager(); }
    bd::World& world() { return game->world(); }
    std::string coinText() { return score().coinLabelText->text(); }
    // Opens the file through a store of its own instead of asking the running game, so it sees
    // what was really written. A missing key gives -1.
    int stored(const std::string& key) { return bd::SettingsStore(tmp / "progress.db").getInt(key, -1); }

    // Frames until the next scene load has been carried out; false if none came.
    bool runUntilReloaded(int limit = 240) {
        // Compares load counts instead of watching for a new keeper. The default limit of 240
        // frames is four seconds.
        const int loads = world().loadCount();
        for (int i = 0; i < limit && world().loadCount() == loads; ++i) game->run(1);
        return world().loadCount() != loads;
    }

    // The saves and reports, in the order they were made, also those made since the last frame.
    std::vector<std::string> savesAndReports() {
        // Events still waiting in the world are moved behind those the harness has gathered, which
        // keeps them in order. They stay in game->events afterwards, so a second call lists the
        // earlier ones again.
        for (auto& e : takeTracedEvents(world())) game->events.push_back(std::move(e));
        std::vector<std::string> out;
        for (const auto& e : game->events) {
            // A save reads like "coinsNumber=125" and a report like "finished LV_3 won 25". A
            // report without a score shows -1, and one without a completed flag counts as lost.
            // Other event types are passed over.
            if (e["type"] == "saved")
                out.push_back(e["key"].get<std::string>() + "=" + std::to_string(e["value"].get<int>()));
            else if (e["type"] == "analytics")
                out.push_back(e["report"].get<std::string>() + " " + e["level"].get<std::string>() + " " +
                              (e.value("completed", false) ? "won" : "lost") + " " +
                              std::to_string(static_cast<int>(e.value("score", -1.0))));
        }
        return out;
    }

    // Declared ahead of the game, so it is destroyed after it and the save file's folder outlasts
    // the running game.
    tempFolder tmp;
    std::unique_ptr<gameHarness> game;
};

void expectColor(glm::vec4 actual, glm::vec4 expected) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], 0.002f) << "channel " << i;
}

// The button shows the look a tap brings: night blue by day, sunny by night.
const glm::vec4 dayButtonColor = scenes::hud::toNightButtonColor;
const glm::vec4 nightButtonColor = scenes::hud::toDayButtonColor;

}  // namespace

TEST_F(ScoreManagerTest, StartsFromZeroShowingTheStoredCoinsAndTheLookOnTheButton) {
    startLevel(2, {{"coinsNumber", 12'345}, {"isDay", 0}, {"timesPlayed", 1}});
    EXPECT_EQ(score().currentScore, 0);
    EXPECT_EQ(coinText(), "12.3k");
    expectColor(score().buttonImage->color(), nightButtonColor);
    EXPECT_EQ(&score().buttonImage->sceneObject(), world().find("dayNightBtn"));
}

TEST_F(ScoreManagerTest, PointsAddUpAndLeaveTheCoinsAlone) {
    startLevel(1, {{"coinsNumber", 40}});
    score().addScore(1);
    score().addScore(2);
    score().addScore(1);
    EXPECT_EQ(score().currentScore, 4);
    EXPECT_EQ(manager().coins, 40);
    EXPECT_EQ(coinText(), "40");
    EXPECT_TRUE(savesAndReports().empty()) << "points are saved only at the end of a level";
}

TEST_F(ScoreManagerTest, TheColliderSizeReachesEverySubscriber) {
    startLevel(1);
    // Raising the trigger with no subscribers must be harmless.
    score().setEOLColliderSize(30.0f);  // nobody listening yet: nothing happens

    struct listener {
        std::vector<float> sizes;
        void scaleCollider(float size) { sizes.push_back(size); }
    } platform;
    score().onEOLcolliderScaleTrigger.subscribe<&listener::scaleCollider>(&platform);
    score().setEOLColliderSize(42.5f);
    // The keeper outlives this local listener, so it has to be unsubscribed before the test ends.
    // The size of 7 sent afterwards must not reach it.
    score().onEOLcolliderScaleTrigger.unsubscribe<&listener::scaleCollider>(&platform);
    score().setEOLColliderSize(7.0f);
    EXPECT_EQ(platform.sizes, std::vector<float>{42.5f});
}

// --- the end sequence

struct endCase {
    const char* name;
    int score;
    int storedBest;
    bool isDiving;
    // The expected events in full and in order, so an extra, missing or swapped save fails the
    // case.
    std::vector<std::string> saves;
    const char* bestLine;
};
void PrintTo(const endCase& c, std::ostream* os) { *os << c.name; }

class EndSequence : public ScoreManagerTest, public ::testing::WithParamInterface<endCase> {};

TEST_P(EndSequence, SavesInOrderAndFillsTheLabels) {
    const endCase& c = GetParam();
    startLevel(3,
               {{"highScore_3", c.storedBest}, {"coinsNumber", 100}, {"unlockedLevelNumber", 3}, {"timesPlayed", 4}});
    score().addScore(c.score);
    bd::ParticleSystem& confetti = *score().confetti;
    const glm::vec3 playerPos{2.0f, -311.45f, 0.5f};

    // Called directly with no frame run afterwards: the saves, the report, both labels and the
    // confetti must be done by the time it returns.
    score().showHighScores(playerPos, c.isDiving);

    // The best score is written when the new one is at least as high: 10 against a stored 10 is
    // saved again, while 7 against 50 leaves highScore_3 out of the list. The remaining saves come
    // in each case.
    EXPECT_EQ(savesAndReports(), c.saves);
    EXPECT_EQ(score().scoreLabelText->text(), "Score : " + std::to_string(c.score));
    EXPECT_EQ(score().bestScoreLabelText->text(), c.bestLine);
    if (c.isDiving) {
        EXPECT_EQ(confetti.playCount(), 0) << "no confetti after the dive";
    } else {
        EXPECT_EQ(confetti.playCount(), 1);
        // The one confetti effect is moved to where the player finished before it plays.
        EXPECT_EQ(confetti.transform().position(), playerPos);
    }
    // Written through to the save file, not only kept in memory.
    EXPECT_EQ(stored("coinsNumber"), 100 + c.score);
    // Finishing level 3 with 3 unlocked opens level 4, and the stored count of 4 plays becomes 5.
    EXPECT_EQ(stored("unlockedLevelNumber"), 4);
    EXPECT_EQ(stored("timesPlayed"), 5);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EndSequence,
    ::testing::Values(
        endCase{"NewRecordAtTheDance",
                25,
                10,
                false,
                {"highScore_3=25", "finished LV_3 won 25", "coinsNumber=125", "unlockedLevelNumber=4", "timesPlayed=5"},
                "   Best : 25"},
        endCase{"EqualScoreIsWrittenAgain",
                10,
                10,
                true,
                {"highScore_3=10", "finished LV_3 won 10", "coinsNumber=110", "unlockedLevelNumber=4", "timesPlayed=5"},
                "   Best : 10"},
        endCase{"LowerScoreShowsTheStoredBest",
                7,
                50,
                true,
                {"finished LV_3 won 7", "coinsNumber=107", "unlockedLevelNumber=4", "timesPlayed=5"},
                "   Best : 50"}),
    [](const auto& test) { return std::string(test.param.name); });

// --- the coin count-up

struct countUpCase {
    const char* name;
    int startCoins;
    int score;
    // Index 0 is the text at the close of the frame that ended the level, before the first step.
    std::vector<std::pair<int, const char*>> textAfterFrames;  // frames after the one that ended the level
    bool formattedThroughout;
};
void PrintTo(const countUpCase& c, std::ostream* os) { *os << c.name; }

class CountUp : public ScoreManagerTest, public ::testing::WithParamInterface<countUpCase> {};

// The label grows in proportion to the time passed and drops the fraction. From 950 with 100
// points over 0.3 s, or 18 frames, frame 6 gives 950 + 100 * 6 / 18 = 983.3, shown as "983", and
// frame 17 gives "1044". From 5,000 over 0.5 s, or 30 frames, frame 16 gives "5,053".
TEST_P(CountUp, StepsEachFrameAndEndsOnTheFormattedTotal) {
    const countUpCase& c = GetParam();
    startLevel(1, {{"coinsNumber", c.startCoins}});
    score().addScore(c.score);
    finishInNextFrame({0.0f, 0.0f, 0.0f}, true);

    std::vector<std::string> texts{coinText()};
    // Forty frames are about 0.67 s, longer than the slower count-up of 0.5 s, so the last text
    // must be the final one.
    for (int frame = 1; frame <= 40; ++frame) {
        game->run(1);
        texts.push_back(coinText());
    }
    for (const auto& [frame, text] : c.textAfterFrames) EXPECT_EQ(texts[frame], text) << "after " << frame << " frames";

    const std::string final = ScoreManager::FormatNumber(c.startCoins + c.score);
    EXPECT_EQ(texts.back(), final);
    // Only the texts ahead of the first appearance of the total belong to the count-up. With a
    // score of zero these are "1000", which differs from the final "1,000" by its comma alone.
    const auto end = std::find(texts.begin(), texts.end(), final);
    for (auto it = texts.begin(); it != end; ++it) {
        // A comma shows formatting only from 1,000 to 9,999, where the formatted texts of these
        // cases lie. From 10,000 on the text turns to the "10k" form, so a case with larger totals
        // would need another test here.
        const bool grouped = it->find(',') != std::string::npos;
        EXPECT_EQ(grouped, c.formattedThroughout) << "'" << *it << "' before the end";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CountUp,
    ::testing::Values(
        // 0.3 s: plain digits on the way, the grouped total at the end.
        countUpCase{"PlainDigitsBelowAThousand",
                    950,
                    100,
                    {{0, "950"}, {6, "983"}, {11, "1011"}, {17, "1044"}, {19, "1,050"}},
                    false},
        // Over a thousand at the start: formatted all the way, and it lasts 0.5 s.
        countUpCase{
            "FormattedAboveAThousand", 5'000, 100, {{0, "5,000"}, {16, "5,053"}, {28, "5,093"}, {31, "5,100"}}, true},
        // Nothing scored: the label stays, then ends on the formatted total.
        countUpCase{"ZeroScoreStillCounts", 1'000, 0, {{0, "1000"}, {17, "1000"}, {19, "1,000"}}, false}),
    [](const auto& test) { return std::string(test.param.name); });

// --- the panel

struct panelCase {
    const char* name;
    int level;
    const char* shownButton;
    const char* hiddenButton;
    std::vector<int> levels = {};  // the data folder's; none: the shipped one
};
void PrintTo(const panelCase& c, std::ostream* os) { *os << c.name; }

class Panel : public ScoreManagerTest, public ::testing::WithParamInterface<panelCase> {};

TEST_P(Panel, OpensOneSecondLaterWithOneButton) {
    const panelCase& c = GetParam();
    startLevel(c.level, {{"unlockedLevelNumber", 13}}, c.levels);
    finishInNextFrame({0.0f, 0.0f, 0.0f}, false);
    bd::SceneObject& panel = *score().scorePanel;

    // The two runs bracket the delay of one second: the panel is still closed after 57 frames and
    // open after 63, or 1.05 s.
    game->run(57);  // 0.95 s
    EXPECT_FALSE(panel.activeInHierarchy());
    game->run(6);
    EXPECT_TRUE(panel.activeInHierarchy());
    // One of the two buttons is inactive by design, so both are looked up with the search that
    // also finds inactive objects.
    EXPECT_TRUE(world().findIncludingInactive(c.shownButton)->activeInHierarchy());
    EXPECT_FALSE(world().findIncludingInactive(c.hiddenButton)->activeInHierarchy());
}

// Levels count from 0, so the shipped folder ends at 12 and levelsUpTo(13) holds fourteen. In the
// folder with a gap, level 3 is the last because 4 is absent, even though 5 exists.
INSTANTIATE_TEST_SUITE_P(
    Levels, Panel,
    ::testing::Values(panelCase{"Tutorial", 0, "nextLevelBtn", "goHomeBtn"},
                      panelCase{"Eleven", 11, "nextLevelBtn", "goHomeBtn"},
                      panelCase{"Last", 12, "goHomeBtn", "nextLevelBtn"},
                      // The last level is the data folder's last.
                      panelCase{"TwelveOfFourteen", 12, "nextLevelBtn", "goHomeBtn", levelsUpTo(13)},
                      panelCase{"LastOfFourteen", 13, "goHomeBtn", "nextLevelBtn", levelsUpTo(13)},
                      panelCase{"LastBeforeAGap", 3, "goHomeBtn", "nextLevelBtn", {0, 1, 2, 3, 5}}),
    [](const auto& test) { return std::string(test.param.name); });

struct buttonCase {
    const char* name;
    int level;
    const char* button;
    // The level expected both right after the click and after the reload. The home button leaves
    // it as it was, and the tutorial button sets it to 0.
    int levelAfter;
    std::vector<int> levels = {};  // the data folder's; none: the shipped one
};
void PrintTo(const buttonCase& c, std::ostream* os) { *os << c.name; }

class PanelButton : public ScoreManagerTest, public ::testing::WithParamInterface<buttonCase> {};

TEST_P(PanelButton, ReloadsTheSceneWithTheChosenLevel) {
    const buttonCase& c = GetParam();
    startLevel(c.level, {{"unlockedLevelNumber", 13}}, c.levels);
    score().showHighScores({0.0f, 0.0f, 0.0f}, false);
    // One frame more than the second the panel takes to open, since only an active button can be
    // found and clicked.
    game->run(61);
    bd::Button* button = bd::findActiveButton(world(), c.button);
    ASSERT_NE(button, nullptr) << c.button << " is not on show";
    // A score the old keeper holds: the reloaded scene's keeper must start from nothing.
    score().currentScore = 7;

    EXPECT_TRUE(button->click());
    // The click sets the level at once, while the scene is reloaded in a later frame. The manager
    // has to carry the level across, so it is checked again at the end.
    EXPECT_EQ(manager().currentLevel, c.levelAfter);
    ASSERT_TRUE(runUntilReloaded());
    // score() now returns the new scene's keeper, so neither the 7 set above nor the open panel
    // may show up in it.
    EXPECT_EQ(score().currentScore, 0) << "a reload brings a fresh score keeper";
    EXPECT_FALSE(score().scorePanel->activeInHierarchy());
    EXPECT_EQ(manager().currentLevel, c.levelAfter);
}

INSTANTIATE_TEST_SUITE_P(Buttons, PanelButton,
                         ::testing::Values(buttonCase{"NextLevel", 4, "nextLevelBtn", 5},
                                           buttonCase{"NextAfterTheTutorial", 0, "nextLevelBtn", 1},
                                           buttonCase{"HomeAtTheLastLevel", 12, "goHomeBtn", 12},
                                           buttonCase{"Tutorial", 7, "tutorialBtn", 0},
                                           buttonCase{"NextToTheFourteenth", 12, "nextLevelBtn", 13, levelsUpTo(13)},
                                           buttonCase{"HomeAtTheFourteenth", 13, "goHomeBtn", 13, levelsUpTo(13)}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(ScoreManagerTest, NextLevelAtTheLastLevelReloadsTheLastLevel) {
    startLevel(12);
    // Called directly because the panel does not offer this button at the last level. The level
    // must stay at 12 instead of moving on to 13, and the reload must still happen.
    score().loadNextLevel();
    EXPECT_EQ(manager().currentLevel, 12);
    EXPECT_TRUE(runUntilReloaded());
}

// --- the day/night switch

struct lookCase {
    const char* name;
    int isDay;
    // The value of isDay expected in the save file: the opposite of the one the case starts with.
    int savedAfter;
    glm::vec4 colorAfter;
};
void PrintTo(const lookCase& c, std::ostream* os) { *os << c.name; }

class DayNight : public ScoreManagerTest, public ::testing::WithParamInterface<lookCase> {};

TEST_P(DayNight, SavesTheOtherLookAndReloads) {
    const lookCase& c = GetParam();
    // After a first completed level the start screen shows the switch.
    startLevel(6, {{"isDay", c.isDay}, {"timesPlayed", 1}, {"unlockedLevelNumber", 6}});
    bd::Button* button = bd::findActiveButton(world(), "dayNightBtn");
    ASSERT_NE(button, nullptr);

    ASSERT_TRUE(button->click());
    // The whole list is compared, so the switch may save the look and nothing else.
    EXPECT_EQ(savesAndReports(), std::vector<std::string>{"isDay=" + std::to_string(c.savedAfter)});
    EXPECT_EQ(manager().isDay, c.savedAfter);
    ASSERT_TRUE(runUntilReloaded());
    EXPECT_EQ(manager().currentLevel, 6) << "the same level again";
    // Gives the reloaded scene a frame before the button's colour is read from its new keeper.
    game->run(1);
    expectColor(score().buttonImage->color(), c.colorAfter);
    EXPECT_EQ(stored("isDay"), c.savedAfter);
}

INSTANTIATE_TEST_SUITE_P(Looks, DayNight,
                         ::testing::Values(lookCase{"DayToNight", 1, 0, nightButtonColor},
                                           lookCase{"NightToDay", 0, 1, dayButtonColor}),
                         [](const auto& test) { return std::string(test.param.name); });

// --- the rest

TEST_F(ScoreManagerTest, ASecondScoreKeeperRemovesItselfAndTheFirstStays) {
    startLevel(1, {{"coinsNumber", 70}});
    ScoreManager& first = score();
    first.addScore(5);

    // Not wired to anything: were its start to run, it would reset the score or fail.
    world().createObject("secondScoreManager").addComponent<ScoreManager>();
    game->run(2);

    EXPECT_EQ(ScoreManager::instance, &first);
    // The search covers inactive objects too, so the second keeper's object must be gone from the
    // world and not merely switched off.
    EXPECT_EQ(world().findIncludingInactive("secondScoreManager"), nullptr);
    EXPECT_EQ(first.currentScore, 5);
    EXPECT_EQ(coinText(), "70");
}

TEST_F(ScoreManagerTest, HidingTheStartScreenTakesItsThreeObjects) {
    startLevel(2, {{"timesPlayed", 1}});
    std::vector<bd::SceneObject*> startScreen{score().levelSelectionBtn, &score().buttonImage->sceneObject(),
                                              score().touchToBeginLabel};
    // Without this check a start screen that never came up would pass the test. The null test
    // comes first because these pointers are followed straight away.
    for (bd::SceneObject* o : startScreen) ASSERT_TRUE(o && o->activeInHierarchy());
    score().hideButtonsOnStart();
    for (bd::SceneObject* o : startScreen) EXPECT_FALSE(o->activeInHierarchy()) << o->name();
}

TEST_F(ScoreManagerTest, BonusConfettiBurstsThreeTimesHighAbove) {
    startLevel(1);
    // The bursts are placed relative to this point: 90 units above it and 8 to either side in x
    // and z. From (1, -200, 0) the first is expected at (9, -110, -8).
    score().confetti->transform().setPosition({1.0f, -200.0f, 0.0f});
    score().startRoutine("bonusConfettiRoutine");

    // Finds the bursts by name among the world's objects, leaving out the keeper's own effect and
    // those not playing. The comparison below also depends on the order in which the world visits
    // them.
    auto bursts = [&] {
        std::vector<glm::vec3> at;
        world().forEachObject([&](bd::SceneObject& o) {
            auto* effect = o.getComponent<bd::ParticleSystem>();
            if (o.name() == "confetti" && effect != score().confetti && effect && effect->isPlaying())
                at.push_back(o.transform().position());
        });
        return at;
    };
    // Nothing may burst in the first 17 frames, about 0.28 s. After 77 frames, about 1.28 s, all
    // three must be out and still playing.
    game->run(17);
    EXPECT_TRUE(bursts().empty());
    game->run(60);
    EXPECT_EQ(bursts(),
              (std::vector<glm::vec3>{{9.0f, -110.0f, -8.0f}, {-7.0f, -110.0f, 8.0f}, {9.0f, -110.0f, 8.0f}}));
}

TEST_F(ScoreManagerTest, TheTraceShowsTheScoreAndTheEndPanelOnce) {
    startLevel(5, {{"highScore_5", 9}, {"coinsNumber", 20}, {"unlockedLevelNumber", 5}});
    traceProbe probe;
    auto traceLine = [&] {
        // The probe has to observe the world before it fills a line.
        probe.observe(world());
        nlohmann::ordered_json line;
        probe.fill(world(), line);
        return line;
    };
    score().addScore(12);
    nlohmann::ordered_json line = traceLine();
    EXPECT_EQ(line["score"], 12);
    // The ordered JSON type keeps keys as they were inserted, so the place of "coins" directly
    // after "score" can be checked.
    const auto keys = [&] {
        std::vector<std::string> k;
        for (auto it = line.begin(); it != line.end(); ++it) k.push_back(it.key());
        return k;
    }();
    const auto scoreAt = std::find(keys.begin(), keys.end(), "score");
    ASSERT_NE(scoreAt, keys.end());
    EXPECT_EQ(*std::next(scoreAt), "coins");
    EXPECT_EQ(line["hud"]["coins"], "20");
    EXPECT_EQ(line["hud"]["score"], "");
    EXPECT_EQ(line["hud"]["panel"], false);
    // While the panel is closed the line carries a null button, not an empty name.
    EXPECT_TRUE(line["hud"]["button"].is_null());

    score().showHighScores({0.0f, 0.0f, 0.0f}, false);
    std::vector<nlohmann::ordered_json> panels;
    for (int frame = 0; frame < 90; ++frame) {
        game->run(1);
        line = traceLine();
        // Events are collected frame by frame over 1.5 s, well past the opening of the panel, so a
        // repeated report would be counted.
        for (const auto& e : takeTracedEvents(world()))
            if (e["type"] == "end_panel") panels.push_back(e);
    }
    ASSERT_EQ(panels.size(), 1u);
    // Compared as text, which fixes the order of the keys as well as the values. The best is 12
    // because the score beats the stored 9.
    EXPECT_EQ(panels[0].dump(), R"({"type":"end_panel","score":12,"best":12,"button":"nextLevelBtn"})");
    // The last line of the loop comes after the count-up, so the label shows 20 + 12.
    EXPECT_EQ(line["hud"]["coins"], "32");
    EXPECT_EQ(line["hud"]["score"], "Score : 12");
    EXPECT_EQ(line["hud"]["best"], "   Best : 12");
    EXPECT_EQ(line["hud"]["panel"], true);
    EXPECT_EQ(line["hud"]["button"], "nextLevelBtn");
}
