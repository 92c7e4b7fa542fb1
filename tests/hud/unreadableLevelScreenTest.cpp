// A level file that cannot be read, in the real game: the screen says so, the character stays at
// rest whatever the player presses, and the level selection and the day/night switch still work.
#include <gtest/gtest.h>

#include "hud/unreadableLevelScreen.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "player/mainSphere.h"
#include "support/gameHarness.h"
#include "support/tempFolder.h"

namespace {

constexpr glm::vec2 screenMiddle{540.0f, 960.0f};

// Finds inactive objects too, so a test can ask whether something is hidden. It returns a
// reference, and GoogleTest's fatal assertions need a void function, hence EXPECT_NE.
bd::SceneObject& named(gameHarness& game, const char* name) {
    bd::SceneObject* object = game.world().findIncludingInactive(name);
    EXPECT_NE(object, nullptr) << name;
    return *object;
}

class unreadableLevel : public ::testing::Test {
protected:
    // The level is chosen after boot() and before the first frames, so the two frames run here
    // already meet the broken file. Each test starts with the notice showing.
    void SetUp() override {
        // Level 1 breaks its format; level 0 (the tutorial) is missing altogether.
        tmp.write("data/levels/level001.json", R"({"setNumber": 0})");
        game = std::make_unique<gameHarness>(tmp / "progress.db", tmp / "data");
        game->boot();
        game->manager().currentLevel = 1;
        game->run(2);
    }

    // Outlives `game`, which is destroyed first and works on the files in this folder.
    tempFolder tmp;
    std::unique_ptr<gameHarness> game;
};

TEST_F(unreadableLevel, TheScreenNamesTheLevelAndOffersTheWayOut) {
    EXPECT_TRUE(named(*game, "unreadableLevelNotice").activeInHierarchy());
    EXPECT_EQ(named(*game, "unreadableLevelTitle").getComponent<bd::Label>()->text(), "LEVEL 1 COULD NOT BE READ");
    EXPECT_FALSE(named(*game, "touchToBeginLabel").activeInHierarchy());
    EXPECT_FALSE(named(*game, "bottomHand").activeInHierarchy());
    EXPECT_EQ(game->manager().timesPlayed, 0) << "a new player, who would not see these two";
    EXPECT_TRUE(named(*game, "levelSelectionBtn").activeInHierarchy());
    EXPECT_TRUE(named(*game, "dayNightBtn").activeInHierarchy());
}

// Touch and mouse are tried one after the other in the same scene. Each press is held for 30
// frames and followed by 60 more, so a move begun by the press or by the release would show. The
// position is compared exactly: not even a small drift is accepted.
TEST_F(unreadableLevel, TheCharacterStaysAtRestWhateverIsPressed) {
    auto* player = game->world().findComponent<mainSphere>();
    ASSERT_NE(player, nullptr);
    const glm::vec3 rest = player->transform().position();
    bd::Input& input = game->engine->input();
    for (bool touch : {true, false}) {
        input.setTouchSupported(touch);
        if (touch)
            input.pressTouch(0, screenMiddle);
        else
            input.pressMouse(0, screenMiddle);
        game->run(30);
        if (touch)
            input.releaseTouch(0);
        else
            input.releaseMouse(0);
        game->run(60);
    }
    EXPECT_EQ(mainSphere::playerState, mainSphere::PlayerState::idle);
    EXPECT_EQ(player->transform().position(), rest);
    EXPECT_TRUE(named(*game, "unreadableLevelNotice").activeInHierarchy());
    EXPECT_TRUE(game->eventsOfType("saved").empty()) << "nothing saved";
}

// Raises the button's event directly and allows 120 frames for the reload. The load count shows
// that the notice seen at the end belongs to a newly loaded scene.
TEST_F(unreadableLevel, TheDayNightSwitchReloadsIntoTheSameNotice) {
    const int loads = game->world().loadCount();
    const int wasDay = game->manager().isDay;
    named(*game, "dayNightBtn").getComponent<bd::Button>()->onClick.raise();
    game->run(120);
    EXPECT_GT(game->world().loadCount(), loads);
    EXPECT_NE(game->manager().isDay, wasDay);
    EXPECT_TRUE(named(*game, "unreadableLevelNotice").activeInHierarchy());
}

// Needs no game, as title() is static; level 0 is the one number that is put into words.
TEST(unreadableLevelScreenTitle, NamesTheLevelOrTheTutorial) {
    EXPECT_EQ(unreadableLevelScreen::title(0), "THE TUTORIAL COULD NOT BE READ");
    EXPECT_EQ(unreadableLevelScreen::title(12), "LEVEL 12 COULD NOT BE READ");
}

}  // namespace
