// The window's pointer events reach the game in script space: drawable pixels, origin bottom left.
#include <gtest/gtest.h>

#include <SDL2/SDL_touch.h>

#include "platform/app/window_input.h"
#include "platform/input/input.h"

namespace {

// Hand-made SDL events go into the WindowInput, which reports to the Input. Buttons, positions and
// touches are read back only after frame() has begun a new frame, so the tests run events,
// frame(), checks; touchSupported() is the exception and changes at once.
class WindowInputTest : public ::testing::Test {
protected:
    // A high-DPI window: 270x480 units drawn on 540x960 pixels.
    void SetUp() override { window.setSizes({270, 480}, {540, 960}); }

    // Takes window units counted from the top left, as SDL reports them, not the pixels the checks
    // use.
    void mouse(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union, so the fields must be written to the member that belongs to the
        // type: motion for moves, button for presses and releases.
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.which = which;
            e.button.button = button;
            e.button.x = x;
            e.button.y = y;
        }
        // The event must be claimed even when it changes nothing, as with SDL's mouse copy of a
        // finger.
        EXPECT_TRUE(window.handle(e));
    }
    // Unlike the mouse, SDL gives fingers as fractions of the window, 0 to 1 from the top left, so
    // the drawable size alone scales them.
    void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 7;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        EXPECT_TRUE(window.handle(e));
    }
    void frame() { input.beginFrame(); }

    // Declared before window, whose initialiser takes a reference to it.
    bd::Input input;
    bd::WindowInput window{input};
};

TEST_F(WindowInputTest, MousePressDragReleaseAreScaledToPixelsAndFlipped) {
    mouse(SDL_MOUSEBUTTONDOWN, 10, 80);
    frame();
    EXPECT_TRUE(input.mouseButtonDown(0));
    // Two pixels per unit: x is 10 * 2 = 20, y is 80 * 2 = 160 from the top, so 960 - 160 = 800
    // from the bottom.
    EXPECT_EQ(input.mousePosition(), glm::vec2(20.0f, 800.0f));

    mouse(SDL_MOUSEMOTION, 100, 480);
    frame();
    EXPECT_TRUE(input.mouseButton(0));
    EXPECT_EQ(input.mousePosition(), glm::vec2(200.0f, 0.0f));

    // No motion event leads here, so the position has to come from the button event itself.
    mouse(SDL_MOUSEBUTTONUP, 130, 0);
    frame();
    EXPECT_TRUE(input.mouseButtonUp(0));
    EXPECT_EQ(input.mousePosition(), glm::vec2(260.0f, 960.0f)) << "released where the button came up";

    mouse(SDL_MOUSEBUTTONDOWN, 5, 5, 0, SDL_BUTTON_RIGHT);
    frame();
    EXPECT_TRUE(input.mouseButtonDown(1));
    EXPECT_FALSE(input.mouseButton(0));
}

TEST_F(WindowInputTest, FingersAreNormalisedFlippedAndNotSeenTwiceAsTheMouse) {
    window.setTouchDevicePresent(true);
    EXPECT_TRUE(input.touchSupported());
    finger(SDL_FINGERDOWN, 900, 0.25f, 0.25f);
    // 67, 120 is the finger's own place in window units: 0.25 * 270 = 67.5 and 0.25 * 480 = 120.
    mouse(SDL_MOUSEBUTTONDOWN, 67, 120, SDL_TOUCH_MOUSEID);  // SDL's copy of that finger
    frame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.getTouch(0).fingerId, 0) << "SDL's large finger ids become the game's small ones";
    EXPECT_EQ(input.getTouch(0).phase, bd::TouchPhase::began);
    // 0.25 * 540 = 135 across, and (1 - 0.25) * 960 = 720 up from the bottom.
    EXPECT_EQ(input.getTouch(0).position, glm::vec2(135.0f, 720.0f));
    EXPECT_FALSE(input.mouseButton(0));

    finger(SDL_FINGERDOWN, 901, 0.5f, 0.5f);
    finger(SDL_FINGERMOTION, 900, 0.5f, 1.0f);
    mouse(SDL_MOUSEMOTION, 135, 480, SDL_TOUCH_MOUSEID);
    frame();
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.getTouch(0).phase, bd::TouchPhase::moved);
    EXPECT_EQ(input.getTouch(0).position, glm::vec2(270.0f, 0.0f));
    EXPECT_EQ(input.getTouch(1).fingerId, 1);
    // Had the copied motion counted, the mouse would stand at (270, 0).
    EXPECT_EQ(input.mousePosition(), glm::vec2(0.0f));

    finger(SDL_FINGERUP, 900, 0.5f, 1.0f);
    frame();
    EXPECT_EQ(input.getTouch(0).phase, bd::TouchPhase::ended);
    // An ended touch is shown for one frame; this one drops it and frees its id.
    frame();
    finger(SDL_FINGERDOWN, 902, 0.1f, 0.1f);
    frame();
    ASSERT_EQ(input.touchCount(), 2);
    // Finger 901 keeps the first place with id 1, so the newcomer is second in the list although
    // its id is the smaller: index and fingerId are separate things.
    EXPECT_EQ(input.getTouch(1).fingerId, 0) << "a lifted finger's id is free again";

    finger(SDL_FINGERUP, 12345, 0.5f, 0.5f);  // never went down
    finger(SDL_FINGERMOTION, 12345, 0.5f, 0.5f);
    frame();
    EXPECT_EQ(input.touchCount(), 2);
}

TEST_F(WindowInputTest, TouchScreensTurnTouchOnAndTheRealMouseTakesItBack) {
    EXPECT_FALSE(input.touchSupported()) << "no touch device: the game reads the mouse";
    window.setTouchDevicePresent(true);
    // No frame() is needed before the check: the switch between mouse and touch happens as the
    // event is handled.
    mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
    EXPECT_FALSE(input.touchSupported()) << "the real mouse on a touch screen machine still plays";
    mouse(SDL_MOUSEBUTTONUP, 10, 10);
    finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
    EXPECT_TRUE(input.touchSupported());
}

TEST_F(WindowInputTest, OtherEventsAreNotPointerEvents) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    EXPECT_FALSE(window.handle(e));
    frame();
    EXPECT_FALSE(input.mouseButton(0));
    EXPECT_EQ(input.touchCount(), 0);
}

}  // namespace
