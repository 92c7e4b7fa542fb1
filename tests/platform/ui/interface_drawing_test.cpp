// The interface drawn for real over a black frame (the scene's camera is off).
#include <gtest/gtest.h>

#include <string>

#include "platform/render/gl_scene_fixture.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/pointer_router.h"
#include "platform/ui/screen_rect.h"
#include "platform/ui/slider.h"

namespace {

// Adds a canvas to the rendered scene, with helpers that place elements by pixel position. Tests
// build elements, draw a frame and read pixels back, with y counted from the bottom.
class InterfaceDrawing : public glSceneFixture {
protected:
    void SetUp() override {
        glSceneFixture::SetUp();
        // A skip or fatal failure inside the base SetUp only returns from that call, so without
        // this check the lines below would run on a scene that was never set up.
        if (IsSkipped() || HasFatalFailure()) return;
        camera->setEnabled(false);
        canvas = &world.createObject("canvas").addComponent<bd::Canvas>();
        canvas->setReferenceResolution(glm::vec2(size));  // one layout pixel per screen pixel
    }

    // A rectangle of `rectSize` whose bottom-left corner is at `at`, on the canvas.
    bd::SceneObject& element(const char* name, glm::vec2 at, glm::vec2 rectSize, bd::SceneObject* parent = nullptr) {
        bd::SceneObject& o = world.createObject(name, parent ? parent : &canvas->sceneObject());
        auto& r = o.addComponent<bd::ScreenRect>();
        // A parent passed in must carry a ScreenRect, since the result is used without a check.
        const glm::vec2 parentMin = parent ? parent->getComponent<bd::ScreenRect>()->screenRect().min() : glm::vec2(0);
        r.setAnchors({0, 0}, {0, 0});
        r.setPivot({0, 0});
        // With anchors and pivot at the bottom-left, the position is an offset from the parent's
        // corner, while `at` counts from the canvas corner. For a parent at (10, 5), an `at` of
        // (12, 20) becomes (2, 15).
        r.setAnchoredPosition(at - parentMin);
        r.setSizeDelta(rectSize);
        return o;
    }
    bd::Image& image(const char* name, glm::vec2 at, glm::vec2 rectSize, glm::vec4 color,
                     bd::SceneObject* parent = nullptr) {
        bd::Image& i = element(name, at, rectSize, parent).addComponent<bd::Image>();
        i.setColor(color);
        return i;
    }
    // The tolerance absorbs rounding only; a faintly inked pixel already counts as not dark.
    bool dark(int x, int y) const { return near(pixel(x, y), {0, 0, 0, 1}, 0.02f); }

    // Set in SetUp; the object lives in the world, so this pointer owns nothing.
    bd::Canvas* canvas = nullptr;
};

TEST_F(InterfaceDrawing, ALabelInksInsideItsRectangleAndNowhereElse) {
    bd::Label& label = element("label", {12, 20}, {40, 24}).addComponent<bd::Label>();
    label.setText("HI 8");
    label.setFontSize(18);
    drawFrame();
    int inside = 0, outside = 0;
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x) {
            // The far edges are exclusive: 12 + 40 = 52 and 20 + 24 = 44.
            const bool in = x >= 12 && x < 52 && y >= 20 && y < 44;
            if (!dark(x, y)) (in ? inside : outside)++;
        }
    // A low bar, 40 of the rectangle's 960 pixels, shows that text was drawn without depending on
    // the glyph shapes. The count outside has no such slack.
    EXPECT_GT(inside, 40);
    EXPECT_EQ(outside, 0);
}

TEST_F(InterfaceDrawing, TheFadersCoverAtFullOpacityBlacksOutEverything) {
    camera->setEnabled(true);  // the scene shows under it
    addMesh("box", bd::MeshKind::box, {0, 0, 10}, glm::vec3(2.0f), bd::makeMaterial("red", {1, 0, 0, 1}));
    image("panel", {0, 0}, glm::vec2(size), {1, 1, 1, 1});
    // The cover is recorded by hand here, as no component draws it; drawFrame then puts it over
    // both the scene and the panel.
    gui.beginPass(screen.size);
    gui.setColor({1, 1, 1, 1});
    gui.drawTexture({0, 0, screen.size.x, screen.size.y}, {0, 0, 0, 1});
    drawFrame();
    // Sampling every seventh pixel is enough for a cover without gaps, and the assertion stops at
    // the first bright one.
    for (int y = 0; y < size.y; y += 7)
        for (int x = 0; x < size.x; x += 7) ASSERT_TRUE(dark(x, y)) << x << "," << y;

    // A new pass drops the opaque cover; if it stayed, the half-transparent one would be laid over
    // black and the panel could not show through.
    gui.beginPass(screen.size);
    gui.setColor({1, 1, 1, 0.5f});
    gui.drawTexture({0, 0, screen.size.x, screen.size.y}, {0, 0, 0, 1});
    drawFrame();
    EXPECT_NEAR(centre().r, 0.5f, 0.03f);  // half of the white panel
}

TEST_F(InterfaceDrawing, AFilledImageShowsOnlyUpToItsFillAmount) {
    bd::Image& bar = image("bar", {0, 20}, {64, 20}, {0, 1, 0, 1});
    bar.setFilled(true);
    // A quarter of 64 pixels ends the fill at x = 16, so x = 8 is inked while 24 and 56 are past
    // it.
    bar.setFillAmount(0.25f);
    drawFrame();
    EXPECT_GT(pixel(8, 30).g, 0.9f);
    EXPECT_TRUE(dark(24, 30));
    EXPECT_TRUE(dark(56, 30));
}

TEST_F(InterfaceDrawing, ASliderFillsUpToItsValueAndItsChildrenShowOnlyThere) {
    bd::SceneObject& bar = element("bar", {0, 0}, {64, 20});
    bar.addComponent<bd::Image>().setColor({0.2f, 0.2f, 0.2f, 1});
    bd::Slider& slider = bar.addComponent<bd::Slider>();
    slider.setFillColor({1, 1, 1, 1});
    // Half of 64 puts the edge at x = 32, between the samples at 10 and 50. The blue child is as
    // wide as the bar, so seeing the grey back at 50 shows that the child is cut at the value.
    slider.setValue(0.5f);
    image("fill", {0, 0}, {64, 20}, {0, 0, 1, 1}, &bar);
    bd::Slider& plain = element("plain", {0, 40}, {64, 20}).addComponent<bd::Slider>();
    plain.setFillColor({1, 0, 0, 1});
    // Three quarters of 64 is 48, between the samples at 40 and 60.
    plain.setValue(0.75f);
    drawFrame();
    EXPECT_GT(pixel(10, 10).b, 0.9f);           // the child, inside the filled half
    EXPECT_NEAR(pixel(50, 10).r, 0.2f, 0.02f);  // the back, past the value
    EXPECT_GT(pixel(40, 50).r, 0.9f);           // a plain slider's own fill colour
    EXPECT_TRUE(dark(60, 50));
}

TEST_F(InterfaceDrawing, APressedButtonLooksDarkerUntilReleased) {
    bd::SceneObject& o = element("button", {16, 16}, {32, 32});
    o.addComponent<bd::Image>().setColor({1, 1, 1, 1});
    o.addComponent<bd::Button>();
    drawFrame();
    const float up = centre().r;
    bd::PointerRouter router;
    // The button spans 16 to 48 on both axes, so (32, 32) is its middle. The release below uses
    // the same pointer and point to end this press.
    router.press(world, bd::PointerRouter::mousePointer, {32, 32});
    drawFrame();
    const float down = centre().r;
    router.release(world, bd::PointerRouter::mousePointer, {32, 32});
    drawFrame();
    EXPECT_GT(up, 0.95f);
    EXPECT_LT(down, up - 0.1f);
    // Compared with the first frame's value instead of plain white, so a leftover of the pressed
    // shade would show.
    EXPECT_FLOAT_EQ(centre().r, up);
}

TEST_F(InterfaceDrawing, HigherCanvasesCoverLowerOnesWhateverTheirOrderOfCreation) {
    bd::Canvas& top = world.createObject("top").addComponent<bd::Canvas>();
    top.setReferenceResolution(glm::vec2(size));
    top.setSortOrder(5);
    bd::SceneObject& cover = world.createObject("cover", &top.sceneObject());
    auto& r = cover.addComponent<bd::ScreenRect>();
    // Anchors at opposite corners with no extra size stretch the cover over its whole canvas.
    r.setAnchors({0, 0}, {1, 1});
    r.setSizeDelta({0, 0});
    cover.addComponent<bd::Image>().setColor({0, 0, 1, 1});
    // Drawing in order of creation would put this red panel on top, so a blue centre can only come
    // from the sort order.
    image("below", {0, 0}, glm::vec2(size), {1, 0, 0, 1});  // later, on the lower canvas
    drawFrame();
    EXPECT_GT(centre().b, 0.9f);
    EXPECT_LT(centre().r, 0.1f);
}

TEST_F(InterfaceDrawing, DisabledCanvasesAndInactiveElementsDrawNothing) {
    image("shown", {0, 0}, {32, 64}, {1, 1, 1, 1});
    image("hidden", {32, 0}, {32, 64}, {1, 1, 1, 1}).sceneObject().setActive(false);
    drawFrame();
    EXPECT_FALSE(dark(16, 32));
    EXPECT_TRUE(dark(48, 32));
    // The pixel at (16, 32) was lit a moment ago, so its going dark is due to the canvas alone.
    canvas->setEnabled(false);
    drawFrame();
    EXPECT_TRUE(dark(16, 32));
}

TEST_F(InterfaceDrawing, TheScreenIsStretchedOverTheFramebuffer) {
    // A game screen twice the framebuffer: its right half lands on the framebuffer's right half.
    screen.size = glm::vec2(size) * 2.0f;
    // Screen and reference get the same size, which keeps the scale at 1 and lets layout units
    // equal game screen pixels.
    canvas->setScreenSize(screen.size);
    canvas->setReferenceResolution(screen.size);
    // The image starts at x = size.x, the middle of the doubled screen, and so lands at size.x / 2
    // in the framebuffer. The samples at one and three quarters of the width lie on either side of
    // that edge.
    image("right", {float(size.x), 0}, glm::vec2(size.x, size.y * 2), {1, 1, 1, 1});
    renderer.beginFrame();
    renderer.drawScene(visibility, settings, size, 0.0f);
    // The interface is laid out in the first size and drawn into the second; passing the
    // framebuffer size twice would not test the stretching.
    renderer.drawInterface(world, gui, screen.size, size);
    EXPECT_TRUE(dark(size.x / 4, size.y / 2));
    EXPECT_FALSE(dark(3 * size.x / 4, size.y / 2));
}

TEST_F(InterfaceDrawing, TheOverlaysLinesSitInTheTopLeftCorner) {
    renderer.beginFrame();
    renderer.drawScene(visibility, settings, size, 0.0f);
    renderer.drawOverlay({"fps 60", "draws 5"}, size);
    bool inkTopLeft = false;
    // Rows count from the bottom, so the upper half of the picture starts at size.y / 2.
    for (int y = size.y / 2; y < size.y; ++y)
        for (int x = 0; x < size.x / 2; ++x) inkTopLeft |= pixel(x, y).r > 0.5f;
    EXPECT_TRUE(inkTopLeft);
    // The corner diagonally opposite must stay dark, which rules out an overlay that fills the
    // frame.
    EXPECT_TRUE(dark(size.x - 2, 2));
}

// The pictures drawn as shapes: where each inks and where it leaves the frame dark.
struct PictureCase {
    const char* picture;
    bool mirrored;
    glm::ivec2 inked;  // inside or just outside the 40 x 30 rectangle at (20, 30)
    glm::ivec2 clear;
};

class DrawnPictures : public InterfaceDrawing, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(DrawnPictures, InkTheirShape) {
    const PictureCase& c = GetParam();
    bd::Image& picture = image("picture", {20, 30}, {40, 30}, {1, 1, 1, 1});
    picture.setPicture(c.picture);
    // A negative x scale flips the picture about the middle of its rectangle, x = 40, so a point
    // at 33 moves to 47.
    if (c.mirrored) picture.transform().setLocalScale({-1, 1, 1});
    drawFrame();
    EXPECT_FALSE(dark(c.inked.x, c.inked.y)) << c.picture;
    EXPECT_TRUE(dark(c.clear.x, c.clear.y)) << c.picture;
}

// The rectangle covers x from 20 to 60 and y from 30 to 60, so the bubble's samples at y = 27 lie
// under its bottom edge. Both bubble cases use the same two points with the roles swapped. The
// suffix in the name generator keeps their test names apart, as GoogleTest needs unique ones.
INSTANTIATE_TEST_SUITE_P(
    EachShape, DrawnPictures,
    ::testing::Values(
        // A bubble's tail hangs below its bottom edge, left of the middle; mirrored, right of it.
        PictureCase{"bubble", false, {33, 27}, {47, 27}}, PictureCase{"bubble", true, {47, 27}, {33, 27}},
        // A padlock: the body below, the hole of the shackle above it.
        PictureCase{"lock", false, {30, 36}, {40, 51}},
        // A circle leaves the rectangle's corners.
        PictureCase{"circle", false, {40, 45}, {21, 31}}, PictureCase{"rounded", false, {21, 45}, {20, 59}}),
    [](const auto& shown) { return std::string(shown.param.picture) + (shown.param.mirrored ? "Mirrored" : ""); });

}  // namespace
