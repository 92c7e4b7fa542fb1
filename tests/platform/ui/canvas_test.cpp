/*
 * Checks how a canvas turns a screen size into a scale factor, what it starts with, which sizes it
 * refuses and how a new size is handed to the canvases of a world. Expected factors are ratios of
 * the screen to the default 1080 x 1920 reference, which the scale cases rely on without setting
 * it.
 */
#include "platform/ui/canvas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/world.h"

namespace bd {
namespace {

struct ScaleCase {
    std::string name;
    glm::vec2 screen;
    float matchWidth, matchHeight, fitInside;
};

// The width factor is screen width / 1080, the height factor is screen height / 1920, and
// fitInside is the smaller of the two. For tallPhone that is 1080 / 1080 = 1, 2400 / 1920 = 1.25,
// and so 1.
std::vector<ScaleCase> scaleCases() {
    return {
        {"reference", {1080, 1920}, 1.0f, 1.0f, 1.0f},
        {"halfSize", {540, 960}, 0.5f, 0.5f, 0.5f},
        {"tallPhone", {1080, 2400}, 1.0f, 1.25f, 1.0f},
        {"tablet", {1536, 2048}, 1536.0f / 1080.0f, 2048.0f / 1920.0f, 2048.0f / 1920.0f},
        {"landscapeWindow", {1920, 1080}, 1920.0f / 1080.0f, 0.5625f, 0.5625f},
    };
}

class CanvasScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(CanvasScale, ByMode) {
    World world;
    auto& canvas = world.createObject("hud").addComponent<Canvas>();
    canvas.setScreenSize(GetParam().screen);
    // One canvas goes through the three modes in turn, so the factor has to follow a mode change
    // without the screen size being set again.
    canvas.setScaleMode(CanvasScaleMode::matchWidth);
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), GetParam().matchWidth);
    canvas.setScaleMode(CanvasScaleMode::matchHeight);
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), GetParam().matchHeight);
    canvas.setScaleMode(CanvasScaleMode::fitInside);
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), GetParam().fitInside);
}

INSTANTIATE_TEST_SUITE_P(Canvas, CanvasScale, ::testing::ValuesIn(scaleCases()),
                         [](const auto& test) { return test.param.name; });

TEST(Canvas, DefaultsToTheReferenceScreenAndFitsInside) {
    World world;
    auto& canvas = world.createObject("hud").addComponent<Canvas>();
    EXPECT_EQ(canvas.referenceResolution(), glm::vec2(1080, 1920));
    EXPECT_EQ(canvas.screenRect(), (Rect{0, 0, 1080, 1920}));
    EXPECT_EQ(canvas.scaleMode(), CanvasScaleMode::fitInside);
}

TEST(Canvas, RejectsSizesThatAreNotPositive) {
    World world;
    auto& canvas = world.createObject("hud").addComponent<Canvas>();
    canvas.setScreenSize({720, 1280});
    Log::setQuiet(true);
    // Clearing the history makes the later count of 2 stand for the two refused calls alone, one
    // for each setter.
    Log::clearHistory();
    canvas.setScreenSize({0, 1280});
    canvas.setReferenceResolution({1080, -1});
    Log::setQuiet(false);
    // A refused size leaves the previous one whole: the valid 1280 in {0, 1280} does not get
    // through on its own.
    EXPECT_EQ(canvas.screenSize(), glm::vec2(720, 1280));
    EXPECT_EQ(canvas.referenceResolution(), glm::vec2(1080, 1920));
    ASSERT_EQ(Log::history().size(), 2u);
    EXPECT_NE(Log::history()[0].text.find("hud"), std::string::npos);
}

TEST(Canvas, ScreenSizeReachesInactiveCanvasesToo) {
    World world;
    auto& shown = world.createObject("hud").addComponent<Canvas>();
    SceneObject& hiddenObject = world.createObject("levels");
    auto& hidden = hiddenObject.addComponent<Canvas>();
    hiddenObject.setActive(false);
    setScreenSizeOfCanvases(world, {720, 1280});
    EXPECT_EQ(shown.screenSize(), glm::vec2(720, 1280));
    EXPECT_EQ(hidden.screenSize(), glm::vec2(720, 1280));
}

}  // namespace
}  // namespace bd
