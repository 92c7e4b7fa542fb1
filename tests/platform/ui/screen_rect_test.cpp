/*
 * Checks how anchors, pivot, position and size turn into a rectangle in screen pixels, with y
 * pointing up. A table gives the expected rectangle of several layouts on two screen sizes. The
 * other tests cover nesting, the way back from a screen point to an anchored position, an object
 * without a canvas, and the safe area that keeps the layout clear of the screen's edges.
 * Rectangles are asked for again after each change to the canvas, without setting the layout anew,
 * so they have to follow it.
 */
#include "platform/ui/screen_rect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/screen.h"
#include "platform/core/world.h"
#include "platform/ui/canvas.h"

namespace bd {
namespace {

// Compares with a tolerance, since fractions and the scale factor leave small rounding errors.
void expectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.w, expected.w, 1e-3f);
    EXPECT_NEAR(actual.h, expected.h, 1e-3f);
}

class ScreenRectTest : public ::testing::Test {
protected:
    World world;
    SceneObject& hud = world.createObject("hud");
    Canvas& canvas = hud.addComponent<Canvas>();
};

struct Layout {
    std::string name;
    glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect onReference;  // 1080 x 1920
    Rect onHalf;       // 540 x 960
};

// For bottomStripWithMargins on the reference screen, the anchors span 1080 and the size adds -40,
// giving a width of 1040. The pivot lies at 0.5 * 1080 = 540, so the left edge is 540 - 520 = 20.
// On the half-size screen positions and sizes in reference pixels are halved as well. The
// pivotOffCentre row shows that a rectangle may leave the screen: its bottom is 0 - 0.75 * 200 =
// -150.
std::vector<Layout> layouts() {
    // clang-format off
    //        name                      anchorMin     anchorMax     pivot          position    sizeDelta
    //        on 1080 x 1920            on 540 x 960
    return {
        {"centred",                 {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},  {0, 0},    {200, 100},
                                    {440, 910, 200, 100},   {220, 455, 100, 50}},
        {"topLeftCorner",           {0, 1},       {0, 1},       {0, 1},        {20, -30}, {300, 120},
                                    {20, 1770, 300, 120},   {10, 885, 150, 60}},
        {"bottomStripWithMargins",  {0, 0},       {1, 0},       {0.5f, 0},     {0, 40},   {-40, 200},
                                    {20, 40, 1040, 200},    {10, 20, 520, 100}},
        {"stretchedRightPivot",     {0.25f, 0.5f}, {0.75f, 1},  {1, 0},        {10, 10},  {0, 0},
                                    {280, 970, 540, 960},   {140, 485, 270, 480}},
        {"pivotOffCentre",          {1, 0},       {1, 0},       {0.25f, 0.75f}, {0, 0},   {400, 200},
                                    {980, -150, 400, 200},  {490, -75, 200, 100}},
    };
    // clang-format on
}

class ScreenRectLayout : public ScreenRectTest, public ::testing::WithParamInterface<Layout> {};

TEST_P(ScreenRectLayout, AtTwoScreenSizes) {
    const Layout& l = GetParam();
    auto& rect = world.createObject("panel", &hud).addComponent<ScreenRect>();
    rect.setAnchors(l.anchorMin, l.anchorMax);
    rect.setPivot(l.pivot);
    rect.setAnchoredPosition(l.anchoredPosition);
    rect.setSizeDelta(l.sizeDelta);

    canvas.setScreenSize({1080, 1920});
    expectRect(rect.screenRect(), l.onReference);
    // Only the canvas changes here; the same component has to give the new rectangle.
    canvas.setScreenSize({540, 960});
    expectRect(rect.screenRect(), l.onHalf);
}

INSTANTIATE_TEST_SUITE_P(ScreenRect, ScreenRectLayout, ::testing::ValuesIn(layouts()),
                         [](const auto& test) { return test.param.name; });

TEST_F(ScreenRectTest, ChildIsPlacedInItsParentsRectPastGroupingObjects) {
    auto& panel = world.createObject("panel", &hud).addComponent<ScreenRect>();
    panel.setAnchors({0, 0}, {0.5f, 0.5f});  // bottom-left quarter
    panel.setSizeDelta({0, 0});
    // This object has no ScreenRect, so the badge measures against the panel further up. The panel
    // ends at (540, 960), which puts the badge's lower left corner at (540 - 100, 960 - 50) =
    // (440, 910).
    SceneObject& group = world.createObject("group", &panel.sceneObject());
    auto& badge = world.createObject("badge", &group).addComponent<ScreenRect>();
    badge.setAnchors({1, 1}, {1, 1});
    badge.setPivot({1, 1});
    badge.setSizeDelta({100, 50});

    canvas.setScreenSize({1080, 1920});
    expectRect(badge.screenRect(), {440, 910, 100, 50});
    canvas.setScreenSize({540, 960});
    expectRect(badge.screenRect(), {220, 455, 50, 25});
    EXPECT_EQ(badge.canvas(), &canvas);
}

TEST_F(ScreenRectTest, SetScreenPositionPutsThePivotOnThePoint) {
    auto& panel = world.createObject("panel", &hud).addComponent<ScreenRect>();
    panel.setAnchors({0.5f, 0}, {1, 0.5f});
    panel.setSizeDelta({0, 0});
    auto& bubble = world.createObject("bubble", &panel.sceneObject()).addComponent<ScreenRect>();
    bubble.setAnchors({0.2f, 0.8f}, {0.2f, 0.8f});
    bubble.setPivot({0.25f, 0.5f});
    bubble.setSizeDelta({288, 96});

    // The second size has another aspect ratio than the reference, so width and height do not
    // shrink by the same share.
    for (glm::vec2 screen : {glm::vec2{1080, 1920}, glm::vec2{720, 1600}}) {
        canvas.setScreenSize(screen);
        // The point lies outside the panel. At 1080 x 1920 it is (324, 1152), while the bubble's
        // anchor is at (540 + 0.2 * 540, 0.8 * 960) = (648, 768), so the offset to store is (-324,
        // 384).
        const glm::vec2 point{screen.x * 0.3f, screen.y * 0.6f};
        bubble.setScreenPosition(point);
        const Rect r = bubble.screenRect();
        EXPECT_NEAR(r.x + 0.25f * r.w, point.x, 1e-3f);
        EXPECT_NEAR(r.y + 0.5f * r.h, point.y, 1e-3f);
        // The size comes from the scale factor alone; placing the bubble must not change it.
        EXPECT_NEAR(r.w, 288 * canvas.scaleFactor(), 1e-3f);
    }
}

TEST_F(ScreenRectTest, AnchorsAloneSpanAFractionOfTheScreen) {
    // A bubble sized from viewport fractions keeps its share of the screen at any size.
    auto& bubble = world.createObject("bubble", &hud).addComponent<ScreenRect>();
    bubble.setSizeDelta({0, 0});
    // Half the width as a share of the screen: 1.778 * 0.15 * 0.5 = 0.133. Twice that times 1080
    // gives 288, and the left edge is (0.5 - 0.133) * 1080 = 396.
    const float w = (1920.0f / 1080.0f) * 0.15f * 0.5f;
    bubble.setAnchors({0.5f - w, 0.5f - 0.025f}, {0.5f + w, 0.5f + 0.025f});
    expectRect(bubble.screenRect(), {396, 912, 288, 96});
}

TEST_F(ScreenRectTest, WithoutACanvasThereIsNoRectAndPlacingIsAnError) {
    SceneObject& loose = world.createObject("loose");
    auto& rect = loose.addComponent<ScreenRect>();
    EXPECT_EQ(rect.screenRect(), Rect{});
    EXPECT_EQ(rect.canvas(), nullptr);

    Log::setQuiet(true);
    // Drops earlier entries so that the count below covers this one call.
    Log::clearHistory();
    rect.setScreenPosition({10, 10});
    // Restored before the assertions, because a failing ASSERT leaves the test at once and would
    // keep the log quiet for the tests after it.
    Log::setQuiet(false);
    ASSERT_EQ(Log::history().size(), 1u);
    EXPECT_TRUE(Log::history()[0].error);
    EXPECT_NE(Log::history()[0].text.find("loose"), std::string::npos);
    // A refused placement leaves the old position untouched.
    EXPECT_EQ(rect.anchoredPosition(), glm::vec2(0.0f));
}

TEST_F(ScreenRectTest, TheCanvasObjectsOwnRectIsTheScreen) {
    auto& own = hud.addComponent<ScreenRect>();
    // A size that would show if it were used: on the canvas's own object the layout values are
    // ignored.
    own.setSizeDelta({5, 5});
    canvas.setScreenSize({720, 1280});
    EXPECT_EQ(own.screenRect(), (Rect{0, 0, 720, 1280}));
}

// A phone's notch (top) and home bar (bottom): the layout keeps inside them, a backdrop that
// reaches the screen's edges does not, and insets that would leave no room are ignored.
TEST_F(ScreenRectTest, TheLayoutKeepsInsideTheSafeAreaUnlessItReachesTheEdges) {
    canvas.setScreenSize({1080, 1920});
    // The second value is the inset at the bottom and the fourth the one at the top, leaving y
    // from 60 to 1780 for the layout.
    canvas.setSafeInsets({0, 60, 0, 140});
    SceneObject& corner = world.createObject("corner", &hud);
    auto& topLeft = corner.addComponent<ScreenRect>();
    topLeft.setAnchors({0, 1}, {0, 1});
    topLeft.setPivot({0, 1});
    topLeft.setAnchoredPosition({40, -60});
    topLeft.setSizeDelta({150, 150});
    expectRect(topLeft.screenRect(), {40, 1920 - 140 - 60 - 150, 150, 150});

    SceneObject& back = world.createObject("backdrop", &hud);
    auto& backdrop = back.addComponent<ScreenRect>();
    backdrop.setAnchors({0, 0}, {1, 1});
    backdrop.setSizeDelta({0, 0});
    // The height is 1920 - 60 - 140 = 1720. The same anchors cover the full 1920 once the backdrop
    // is told to reach the edges.
    expectRect(backdrop.screenRect(), {0, 60, 1080, 1720});
    backdrop.setReachesScreenEdges(true);
    expectRect(backdrop.screenRect(), {0, 0, 1080, 1920});

    // 600 + 600 is more than the width of 1080, so the canvas falls back to the whole screen.
    canvas.setSafeInsets({600, 0, 600, 0});
    expectRect(canvas.screenRect(), {0, 0, 1080, 1920});
}

TEST_F(ScreenRectTest, ACanvasMadeLaterTakesTheScreensSafeArea) {
    Screen screen;
    screen.size = {540, 960};
    screen.safeInsets = {0, 17, 0, 24};
    // Has to happen before the canvas is made, which takes its size and insets from the provided
    // screen.
    world.provide<Screen>(&screen);
    Canvas& later = world.createObject("later").addComponent<Canvas>();
    // 960 - 17 - 24 = 919.
    expectRect(later.screenRect(), {0, 17, 540, 919});
    // Canvases that already exist get new insets through this call; zero insets give the whole
    // screen back.
    setSafeInsetsOfCanvases(world, {0, 0, 0, 0});
    expectRect(later.screenRect(), {0, 0, 540, 960});
}

}  // namespace
}  // namespace bd
