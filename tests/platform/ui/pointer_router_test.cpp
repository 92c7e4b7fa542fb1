/*
 * Plays touch and mouse gestures frame by frame and counts the clicks that two buttons receive.
 * Events are fed into the input first; frame() then begins the input's frame and lets the router
 * look at it, and the router calls a button's onClick when the gesture ends as a click. A table
 * covers the ordinary gestures. Separate tests cover what can happen between press and release: a
 * hidden, disabled or destroyed button, or a release the router never gets to see.
 */
#include "platform/ui/pointer_router.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/screen_rect.h"

namespace bd {
namespace {

struct ClickCounter {
    int clicks = 0;
    void clicked() { ++clicks; }
};

// Two 200 x 200 buttons on the reference screen: A around (300, 960), B around (780, 960).
class PointerRouterTest : public ::testing::Test {
public:
    // Subscribing waits for the constructor's body because the counters are declared after the
    // buttons and do not exist while the buttons are made.
    PointerRouterTest() {
        a.onClick.subscribe<&ClickCounter::clicked>(&aClicks);
        b.onClick.subscribe<&ClickCounter::clicked>(&bClicks);
    }

    // Runs while the members are being initialised, so world, hud and canvas must stay declared
    // above a and b. With both anchors in the bottom-left corner, the given position is the
    // button's centre in reference pixels: A covers x from 200 to 400 and y from 860 to 1060.
    Button& makeButton(const char* name, glm::vec2 at) {
        SceneObject& o = world.createObject(name, &hud);
        auto& r = o.addComponent<ScreenRect>();
        r.setAnchors({0, 0}, {0, 0});
        r.setAnchoredPosition(at);
        r.setSizeDelta({200, 200});
        return o.addComponent<Button>();
    }

    void frame() {
        // Has to come before the update, so that the router sees the events fed since the last
        // frame as part of this one.
        input.beginFrame();
        router.update(world, input);
    }

    World world;
    Input input;
    PointerRouter router;
    SceneObject& hud = world.createObject("hud");
    Canvas& canvas = hud.addComponent<Canvas>();
    Button& a = makeButton("aBtn", {300, 960});
    Button& b = makeButton("bBtn", {780, 960});
    ClickCounter aClicks, bClicks;

    static constexpr glm::vec2 overA{300, 960};
    static constexpr glm::vec2 overB{780, 960};
    static constexpr glm::vec2 overNothing{540, 200};
};

using Feed = std::function<void(Input&)>;

// The returned feed runs long after this call has ended, so the point and finger are captured by
// value.
Feed down(glm::vec2 p, int finger = 0) {
    return [=](Input& in) { in.pressTouch(finger, p); };
}
Feed slide(glm::vec2 p) {
    return [=](Input& in) { in.moveTouch(0, p); };
}
Feed up(int finger = 0) {
    return [=](Input& in) { in.releaseTouch(finger); };
}
Feed cancel() {
    return [](Input& in) { in.cancelTouch(0); };
}
Feed mouseDown(int button, glm::vec2 p) {
    return [=](Input& in) { in.pressMouse(button, p); };
}
Feed mouseUp(int button) {
    return [=](Input& in) { in.releaseMouse(button); };
}
// Both feeds run before a single beginFrame, which puts a press and its release into the same
// frame.
Feed both(Feed first, Feed second) {
    return [=](Input& in) {
        first(in);
        second(in);
    };
}
// Feeds an empty frame. The pressAndReleaseInOneFrame row ends with it because the release is only
// seen one frame after the press.
const Feed nothing = [](Input&) {};

struct Gesture {
    std::string name;
    std::vector<Feed> frames;  // each feeds one frame's events
    int aClicks, bClicks;
};

// What counts is where the pointer is at the press and at the release: slideOffAndBackOntoA clicks
// although it left A, while slideFromAToB clicks neither. In aSecondFingerCannotTakeOver, finger 1
// presses and releases over B without effect, and finger 0 still clicks A.
std::vector<Gesture> gestures() {
    const glm::vec2 a = PointerRouterTest::overA, b = PointerRouterTest::overB, off = PointerRouterTest::overNothing;
    return {
        {"pressAndReleaseOverA", {down(a), up()}, 1, 0},
        {"pressAndReleaseInOneFrame", {both(down(a), up()), nothing}, 1, 0},
        {"slideFromAToB", {down(a), slide(b), up()}, 0, 0},
        {"slideOffAndBackOntoA", {down(a), slide(off), slide(a), up()}, 1, 0},
        {"pressBesideThenSlideOntoA", {down(off), slide(a), up()}, 0, 0},
        {"cancelOverA", {down(a), cancel()}, 0, 0},
        {"mouseClickOnB", {mouseDown(0, b), mouseUp(0)}, 0, 1},
        {"rightMouseButtonClicksNothing", {mouseDown(1, b), mouseUp(1)}, 0, 0},
        {"aSecondFingerCannotTakeOver", {down(a), down(b, 1), up(1), up()}, 1, 0},
        {"twoClicksInARow", {down(a), up(), down(a), up()}, 2, 0},
    };
}

class PointerGesture : public PointerRouterTest, public ::testing::WithParamInterface<Gesture> {};

TEST_P(PointerGesture, ClicksOnlyWhenPressedAndReleasedOverTheSameButton) {
    for (const auto& feed : GetParam().frames) {
        feed(input);
        frame();
    }
    EXPECT_EQ(aClicks.clicks, GetParam().aClicks);
    EXPECT_EQ(bClicks.clicks, GetParam().bClicks);
    // Gestures that end without a click must let go of the pointer too, or the next press would
    // start from a stale state.
    EXPECT_FALSE(router.following());
}

INSTANTIATE_TEST_SUITE_P(PointerRouter, PointerGesture, ::testing::ValuesIn(gestures()),
                         [](const auto& test) { return test.param.name; });

TEST_F(PointerRouterTest, APressAndReleaseInOneFrameClicksWhenTheReleaseIsSeen) {
    input.pressTouch(0, overA);
    input.releaseTouch(0);
    frame();
    // The first frame shows only the press, however quickly the release followed.
    EXPECT_EQ(aClicks.clicks, 0);
    frame();
    EXPECT_EQ(aClicks.clicks, 1);
}

TEST_F(PointerRouterTest, AButtonHiddenBetweenPressAndReleaseIsNotClicked) {
    input.pressTouch(0, overA);
    frame();
    // The button is back under the pointer before the release, so a check at the release alone
    // would click it. The frame in between is where the router can notice that it was gone.
    a.sceneObject().setActive(false);
    frame();
    a.sceneObject().setActive(true);
    input.releaseTouch(0);
    frame();
    EXPECT_EQ(aClicks.clicks, 0);
}

TEST_F(PointerRouterTest, ANonInteractableButtonIsNotClicked) {
    // The first round disables the button after the press, the second has it disabled at the press
    // and enabled before the release. Neither may click.
    for (bool atPress : {false, true}) {
        a.setInteractable(!atPress);
        input.pressTouch(0, overA);
        frame();
        a.setInteractable(atPress);
        input.releaseTouch(0);
        frame();
        a.setInteractable(true);
    }
    EXPECT_EQ(aClicks.clicks, 0);
}

TEST_F(PointerRouterTest, AnUnseenReleaseDoesNotLeakIntoTheNextGesture) {
    // Bundles the three steps of a gesture so that one scenario runs for both a finger and the
    // left mouse button.
    struct Device {
        std::function<void(Input&, glm::vec2)> press;
        std::function<void(Input&, glm::vec2)> move;
        std::function<void(Input&)> release;
    };
    const Device devices[] = {
        {[](Input& in, glm::vec2 p) { in.pressTouch(0, p); }, [](Input& in, glm::vec2 p) { in.moveTouch(0, p); },
         [](Input& in) { in.releaseTouch(0); }},
        {[](Input& in, glm::vec2 p) { in.pressMouse(0, p); }, [](Input& in, glm::vec2 p) { in.moveMouse(p); },
         [](Input& in) { in.releaseMouse(0); }},
    };
    for (const Device& d : devices) {
        // The release of the press on A happens while the router is not told.
        d.press(input, overA);
        frame();
        d.release(input);
        // The first call brings in the release and the second moves past it, both without a router
        // update. A router that still remembered A would then click it when the next gesture ends
        // there.
        input.beginFrame();
        input.beginFrame();
        // A fresh press beside A that slides onto it must not click it.
        d.press(input, overNothing);
        frame();
        d.move(input, overA);
        frame();
        d.release(input);
        frame();
    }
    EXPECT_EQ(aClicks.clicks, 0);
}

TEST_F(PointerRouterTest, AClickThatDestroysTheButtonIsSafe) {
    struct Destroyer {
        Button* button;
        // Asks for the destruction from inside the button's own onClick, while the router is still
        // handling that click.
        void clicked() { button->world().destroy(button->sceneObject()); }
    } destroyer{&a};
    a.onClick.subscribe<&Destroyer::clicked>(&destroyer);
    input.pressTouch(0, overA);
    frame();
    input.releaseTouch(0);
    frame();
    // Called after the frame, once the click has been fully handled.
    world.runDestroys();
    EXPECT_EQ(aClicks.clicks, 1);
    // The button is gone by now, so the rest uses only the point and the counter, not a. The count
    // must stay at 1.
    input.pressTouch(0, overA);
    frame();
    input.releaseTouch(0);
    frame();
    EXPECT_EQ(aClicks.clicks, 1);
}

}  // namespace
}  // namespace bd
