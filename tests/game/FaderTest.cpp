/*
 * Checks the scene fade pass by pass on a full game booted on a save in a temporary folder. A fade
 * is requested through Initiate::Fade, and the tests then step the game and watch the Fader's
 * alpha, the rectangles drawn and the world's load count until the fader is gone. The pass counts
 * are exact, so a change to the fade speed or to the order of its steps shows up here.
 */
#include <gtest/gtest.h>

#include "game/Fader.h"
#include "game/Initiate.h"
#include "platform/ui/immediate_gui.h"
#include "support/gameHarness.h"
#include "support/tempFolder.h"

namespace {

struct fadeRun {
    int passesToLoad = 0;     // passes until the load is asked for
    int passesToUncover = 0;  // passes after the load until the fader is gone
};

class FaderTest : public ::testing::Test {
protected:
    FaderTest() : game(tmp / "progress.db") {
        game.boot();
        game.run(2);
    }
    // Looks the component up afresh on each call, so it turns null once the fader is gone instead
    // of leaving a stale pointer.
    Fader* fader() { return game.world().findComponent<Fader>(); }

    // Must stay above game: the save path is built from it, and members are destroyed in reverse,
    // so the game goes before its folder.
    tempFolder tmp;
    gameHarness game;
};

}  // namespace

TEST_F(FaderTest, CoversLoadsTheSceneOnceAndUncoversAt60Fps) {
    const int loadsBefore = game.world().loadCount();
    Initiate::Fade("gameScene");
    ASSERT_NE(fader(), nullptr);
    EXPECT_FLOAT_EQ(fader()->alpha, 0.0f);

    fadeRun counted;
    // Below any real alpha, so the first drawn cover passes the strict comparison even at 0.
    float lastDrawnAlpha = -1.0f;
    while (!game.world().loadPending() && counted.passesToLoad < 100) {
        game.run(1);
        ++counted.passesToLoad;
        const auto& draws = game.engine->gui().draws();
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(draws[0].rect, (bd::Rect{0, 0, 1080, 1920})) << "the cover spans the whole screen";
        EXPECT_GT(draws[0].color.a, lastDrawnAlpha) << "the cover only darkens while covering";
        lastDrawnAlpha = draws[0].color.a;
    }
    EXPECT_EQ(counted.passesToLoad, 23);
    EXPECT_GE(fader()->alpha, 1.0f);
    EXPECT_TRUE(fader()->sceneLoadCalled);

    while (game.world().findIncludingInactive("Fader") && counted.passesToUncover < 100) {
        game.run(1);
        ++counted.passesToUncover;
    }
    // 23 passes bring the cover to 0; the object goes at the end of the next frame.
    EXPECT_EQ(counted.passesToUncover, 24);
    EXPECT_EQ(game.world().loadCount(), loadsBefore + 1) << "the scene is loaded exactly once";
    EXPECT_EQ(game.eventsOfType("scene_loaded").back()["name"], "gameScene");
}

TEST_F(FaderTest, StartFormFadesInSlowlyAndLoadsNothing) {
    const int loadsBefore = game.world().loadCount();
    Initiate::Fade("start");
    EXPECT_FLOAT_EQ(fader()->alpha, 1.0f);
    int passes = 0;
    while (fader() && fader()->alpha > 0.0f && passes < 500) {
        game.run(1);
        ++passes;
    }
    EXPECT_EQ(passes, 143);
    game.run(2);
    EXPECT_EQ(fader(), nullptr);
    EXPECT_EQ(game.world().loadCount(), loadsBefore);
}

TEST_F(FaderTest, NotStartedDrawsNothingAndStaysPut) {
    bd::SceneObject& object = game.world().createObject("Fader");
    Fader& idle = object.addComponent<Fader>();
    // Half covered, so a step in either direction would show.
    idle.alpha = 0.5f;
    game.run(30);
    EXPECT_TRUE(game.engine->gui().draws().empty());
    EXPECT_FLOAT_EQ(idle.alpha, 0.5f);
    EXPECT_FALSE(game.world().loadPending());
}
