// The level progress bar as the play HUD builds it: the fraction of the level's depth that
// the followed height has come down, held within the bar.
#include <gtest/gtest.h>

#include <vector>

#include "hud/levelProgresionScript.h"
#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/slider.h"
#include "scenes/playHud.h"

namespace {

struct Progress {
    float levelEndY;
    float followedY;
    float shown;
};

class LevelProgressBar : public ::testing::TestWithParam<Progress> {
protected:
    LevelProgressBar() {
        bd::SceneObject& canvas = world.createObject("canvas");
        canvas.addComponent<bd::Canvas>();
        scenes::buildPlayHud(world, canvas);
        bar = world.findComponent<levelProgresionScript>(true);
    }

    bd::World world;
    levelProgresionScript* bar = nullptr;
};

}  // namespace

TEST_P(LevelProgressBar, ShowsTheDepthComeDownAsAFractionOfTheLevel) {
    const Progress& p = GetParam();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->slider, nullptr);
    // The player writes both depths, measured downward from the start at height 0.
    bar->totalDistance = 0.0f - p.levelEndY;
    bar->currentDistance = 0.0f - p.followedY;
    bar->setFillRate();
    EXPECT_NEAR(bar->slider->value(), p.shown, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Depths, LevelProgressBar,
                         ::testing::Values(Progress{-1250.0f, 0.0f, 0.0f}, Progress{-1250.0f, -625.0f, 0.5f},
                                           Progress{-850.0f, -212.5f, 0.25f}, Progress{-1250.0f, -1250.0f, 1.0f},
                                           // The camera lags above the start and overshoots the end.
                                           Progress{-1250.0f, 4.0f, 0.0f}, Progress{-1250.0f, -1300.0f, 1.0f}));
