// An attempt ends once, in the real game: contacts that come again after the death or the
// finish report, save and reload nothing more.
#include <gtest/gtest.h>

#include <memory>

#include "game/GlobalGameManager.h"
#include "hud/ScoreManager.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "player/mainSphere.h"
#include "player/mainSphereAccess.h"
#include "support/gameHarness.h"
#include "support/tempFolder.h"

namespace {

// Drives the player by handing it contacts directly, rather than steering a fall, then reads the
// events, coins and load count the booted game leaves behind. The folder is declared before the
// game, so the game is destroyed first and its database file still has a folder while it shuts
// down.
class mainSphereEndOfAttempt : public ::testing::Test {
protected:
    void SetUp() override {
        game = std::make_unique<gameHarness>(tmp / "progress.db");
        game->boot();
        game->manager().currentLevel = 0;
        // The player is looked up after these two frames and not fetched again, so the tests make
        // their contacts before a reload.
        game->run(2);
        player = game->world().findComponent<mainSphere>();
        ASSERT_NE(player, nullptr);
        // A known score makes a doubled ending visible in the coins: 40 if it was added once, 80
        // if twice.
        ScoreManager::instance->currentScore = 40;
    }

    // The lookup includes inactive objects, so a pooled one can be hit by name. A failed assertion
    // here leaves the helper but not the test that called it.
    void hit(const char* name) {
        bd::SceneObject* object = game->world().findIncludingInactive(name);
        ASSERT_NE(object, nullptr) << name;
        bd::Collision contact;
        contact.collider = object->getComponent<bd::Collider>();
        contact.sceneObject = object;
        player->onCollisionEnter(contact);
    }
    void touch(const char* name) {
        bd::SceneObject* object = game->world().findIncludingInactive(name);
        ASSERT_NE(object, nullptr) << name;
        player->onTriggerEnter(*object->getComponent<bd::Collider>());
    }
    // An event without the field yields null, which differs from the values asked for and so adds
    // nothing.
    int count(const std::string& type, const std::string& field, const nlohmann::json& value) const {
        int n = 0;
        for (const auto& e : game->eventsOfType(type)) n += e.value(field, nlohmann::json()) == value ? 1 : 0;
        return n;
    }
    // Rounds to the nearest whole frame: 0.2 s gives 12 frames, 0.5 s gives 30.
    void seconds(double s) { game->run(static_cast<int>(s * 60.0 + 0.5)); }

    tempFolder tmp;
    std::unique_ptr<gameHarness> game;
    mainSphere* player = nullptr;
};

TEST_F(mainSphereEndOfAttempt, ASecondFloorContactAtLevelZeroRunsNoSecondEndSequence) {
    hit("endOfLevelFloor");
    // No frame runs between the first two contacts, so the guard has to hold at once; the third
    // comes 30 frames later.
    hit("endOfLevelFloor");
    seconds(0.5);
    hit("endOfLevelFloor");
    seconds(2.0);
    EXPECT_EQ(mainSphere::playerState, mainSphere::PlayerState::dancing);
    EXPECT_EQ(count("analytics", "report", "finished"), 1);
    EXPECT_EQ(game->manager().coins, 40) << "the score is added to the coins once";
    EXPECT_EQ(game->manager().timesPlayed, 1);
    EXPECT_EQ(count("haptic", "kind", "medium"), 1);
}

TEST_F(mainSphereEndOfAttempt, ASecondDiveGoalAfterTheBounceRunsNoSecondEndSequence) {
    // Set before the contact, because the level at that moment picks the bounce instead of the
    // dance.
    mainSphereAccess::playerLevel(*player) = 2;
    hit("endOfLevelFloor");
    ASSERT_EQ(mainSphere::playerState, mainSphere::PlayerState::bouncing);
    hit("endOfLevelFloor");
    seconds(2.0);
    touch("diveGoal");
    seconds(0.5);
    touch("diveGoal");
    // The end sequence follows the dive goal by 4 s. One started by the repeat at 0.5 s would be
    // due at 4.5 s, and this wait reaches 5.5 s.
    seconds(5.0);
    EXPECT_EQ(mainSphere::playerState, mainSphere::PlayerState::stopped);
    EXPECT_EQ(count("analytics", "report", "finished"), 1);
    EXPECT_EQ(count("analytics", "completed", true), 1);
    EXPECT_EQ(game->manager().coins, 40);
    EXPECT_EQ(game->manager().timesPlayed, 1);
    EXPECT_EQ(count("haptic", "kind", "win"), 1);
}

TEST_F(mainSphereEndOfAttempt, ASecondTNTContactSendsNoSecondLossAndSchedulesNoSecondReload) {
    const int loads = game->world().loadCount();
    // Any stick will do: the pool holds them whether the level uses them or not.
    hit("dynamite");
    seconds(0.2);
    hit("dynamite");
    seconds(3.0);
    EXPECT_EQ(game->world().loadCount(), loads + 1);
    // A reload scheduled by the later contact would fall due shortly after the first one, so three
    // more seconds give it time to show.
    seconds(3.0);
    EXPECT_EQ(game->world().loadCount(), loads + 1) << "one reload";
    EXPECT_EQ(count("analytics", "completed", false), 1);
    EXPECT_EQ(count("analytics", "report", "started"), 2) << "the first start and one restart";
    EXPECT_EQ(count("haptic", "kind", "lose"), 1);
}

TEST_F(mainSphereEndOfAttempt, TNTAfterTheFinishIsNoLoss) {
    hit("endOfLevelFloor");
    hit("dynamite");
    // Longer than the 2.5 s between a death and its reload, so a load count still at 2 means none
    // was scheduled.
    seconds(3.0);
    EXPECT_EQ(mainSphere::playerState, mainSphere::PlayerState::dancing);
    EXPECT_EQ(count("analytics", "completed", false), 0);
    EXPECT_EQ(game->world().loadCount(), 2);
}

}  // namespace
