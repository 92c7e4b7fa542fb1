/*
 * Pins down what lies under a screen point, on a small scene with one button in front of a passive
 * backdrop. The fixture builds the scene, and each test changes one thing before asking again.
 * Three queries are compared: whether any target is hit, the list of hits from bottom to top, and
 * the button that a press there would belong to. Together the tests show that the answer depends
 * on the topmost target alone, and that it follows later changes to activity, sort order and
 * screen size.
 */
#include "platform/ui/pointer_hit_test.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/screen_rect.h"

namespace bd {
namespace {

// A canvas on the reference screen: a full-screen backdrop image (not a target), a panel
// holding a 200 x 100 button in the middle of the screen.
class PointerHitTestTest : public ::testing::Test {
public:
    PointerHitTestTest() {
        auto& backdropRect = backdrop.addComponent<ScreenRect>();
        backdropRect.setAnchors({0, 0}, {1, 1});
        backdropRect.setSizeDelta({0, 0});
        backdrop.addComponent<Image>();
        place(panel, {0, 0}, {1, 1}, {0, 0});
        // Both anchors sit at the centre, (540, 960), so the button covers x from 440 to 640 and y
        // from 910 to 1010. The edge checks below rely on these numbers.
        place(buttonObject, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100});
    }

    static ScreenRect& place(SceneObject& o, glm::vec2 min, glm::vec2 max, glm::vec2 size) {
        auto& r = o.addComponent<ScreenRect>();
        r.setAnchors(min, max);
        r.setSizeDelta(size);
        return r;
    }

    // Public, so the table of switch-offs can reach them.
    World world;
    // Members are initialised from top to bottom: the world has to come first, and each parent
    // before its children.
    SceneObject& hud = world.createObject("hud");
    Canvas& canvas = hud.addComponent<Canvas>();
    SceneObject& backdrop = world.createObject("backdrop", &hud);
    SceneObject& panel = world.createObject("panel", &hud);
    SceneObject& buttonObject = world.createObject("playBtn", &panel);
    Button& button = buttonObject.addComponent<Button>();

    const glm::vec2 onButton{540, 960};
    const glm::vec2 offButton{100, 100};
};

TEST_F(PointerHitTestTest, OnlyRaycastTargetsUnderThePointCount) {
    EXPECT_TRUE(isPointerOverElement(world, onButton));
    EXPECT_EQ(buttonAt(world, onButton), &button);
    EXPECT_FALSE(isPointerOverElement(world, offButton));  // the backdrop is no target
    EXPECT_EQ(buttonAt(world, offButton), nullptr);
    // Right and top edges belong to the neighbour.
    EXPECT_TRUE(isPointerOverElement(world, {440, 910}));
    // The rectangle is half open: x = 440 is still inside, x = 440 + 200 = 640 no longer is.
    EXPECT_FALSE(isPointerOverElement(world, {640, 960}));
    EXPECT_FALSE(isPointerOverElement(world, {540, 1010}));
}

struct SwitchOff {
    std::string name;
    std::function<void(PointerHitTestTest&)> apply;
};

class PointerHitTestSwitchedOff : public PointerHitTestTest, public ::testing::WithParamInterface<SwitchOff> {};

// Each entry turns off a single switch somewhere between the canvas and the button, and each one
// alone must be enough to empty the point.
std::vector<SwitchOff> switchOffs() {
    return {
        {"buttonObjectInactive", [](PointerHitTestTest& t) { t.buttonObject.setActive(false); }},
        {"parentInactive", [](PointerHitTestTest& t) { t.panel.setActive(false); }},
        {"buttonDisabled", [](PointerHitTestTest& t) { t.button.setEnabled(false); }},
        {"buttonNotATarget", [](PointerHitTestTest& t) { t.button.setRaycastTarget(false); }},
        {"canvasDisabled", [](PointerHitTestTest& t) { t.canvas.setEnabled(false); }},
        {"canvasObjectInactive", [](PointerHitTestTest& t) { t.hud.setActive(false); }},
    };
}

TEST_P(PointerHitTestSwitchedOff, NothingIsUnderThePoint) {
    GetParam().apply(*this);
    EXPECT_FALSE(isPointerOverElement(world, onButton));
    EXPECT_EQ(buttonAt(world, onButton), nullptr);
}

INSTANTIATE_TEST_SUITE_P(PointerHitTest, PointerHitTestSwitchedOff, ::testing::ValuesIn(switchOffs()),
                         [](const auto& test) { return test.param.name; });

// Being interactable plays no part in the hit test. The button is still returned, so whoever acts
// on a press has to ask about it separately.
TEST_F(PointerHitTestTest, ANonInteractableButtonStillCoversThePoint) {
    button.setInteractable(false);
    EXPECT_TRUE(isPointerOverElement(world, onButton));
    EXPECT_EQ(buttonAt(world, onButton), &button);
}

TEST_F(PointerHitTestTest, ImagesCountOnceMarkedAsTargets) {
    backdrop.getComponent<Image>()->setRaycastTarget(true);
    EXPECT_TRUE(isPointerOverElement(world, offButton));
    // The point is covered now, but by an image with no button around it, so the two queries
    // differ.
    EXPECT_EQ(buttonAt(world, offButton), nullptr);
    // The button is drawn after the backdrop, so it stays on top.
    EXPECT_EQ(buttonAt(world, onButton), &button);
}

TEST_F(PointerHitTestTest, ATargetInsideAButtonBelongsToIt) {
    // The caption fills the button and is its child, so it is drawn later and becomes the top hit.
    // The press still belongs to the button that holds it.
    SceneObject& caption = world.createObject("caption", &buttonObject);
    place(caption, {0, 0}, {1, 1}, {0, 0});
    caption.addComponent<Label>().setRaycastTarget(true);
    const std::vector<UiElement*> hits = elementsAt(world, onButton);
    // Stops the test on a wrong count, since back() on an empty vector is undefined.
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits.back(), caption.getComponent<Label>());
    EXPECT_EQ(buttonAt(world, onButton), &button);
}

TEST_F(PointerHitTestTest, ATargetAboveAButtonHidesItFromPresses) {
    // A later child of the same canvas is drawn over the panel and its button. The search for a
    // button does not continue beneath the topmost target.
    SceneObject& cover = world.createObject("endPanel", &hud);
    place(cover, {0, 0}, {1, 1}, {0, 0});
    cover.addComponent<Image>().setRaycastTarget(true);
    EXPECT_TRUE(isPointerOverElement(world, onButton));
    EXPECT_EQ(buttonAt(world, onButton), nullptr);
}

TEST_F(PointerHitTestTest, CanvasesStackBySortOrderNotByCreation) {
    SceneObject& lower = world.createObject("levelSelection");
    // This canvas is the younger one, so creation order would put it on top; -1 must keep it
    // below.
    lower.addComponent<Canvas>().setSortOrder(-1);
    SceneObject& lowerButton = world.createObject("level1Btn", &lower);
    place(lowerButton, {0, 0}, {1, 1}, {0, 0});
    lowerButton.addComponent<Button>();
    EXPECT_EQ(buttonAt(world, onButton), &button);

    // Raising the sort order on a live canvas has to show in the very next query.
    lower.getComponent<Canvas>()->setSortOrder(1);
    EXPECT_EQ(buttonAt(world, onButton), lowerButton.getComponent<Button>());
}

TEST_F(PointerHitTestTest, FollowsTheScreenSize) {
    // At half size the button spans x from 220 to 320, so 310 hits and 330 misses. Without scaling
    // it would reach from 170 to 370 and 330 would hit too.
    canvas.setScreenSize({540, 960});
    EXPECT_TRUE(isPointerOverElement(world, {270, 480}));
    EXPECT_TRUE(isPointerOverElement(world, {310, 480}));
    EXPECT_FALSE(isPointerOverElement(world, {330, 480}));  // 200 reference pixels are 100 here
}

}  // namespace
}  // namespace bd
