/*
 * Plays scripted events into Input and checks the state it reports on each frame. Events wait as
 * they arrive and take effect in the next beginFrame, after which touches and mouse buttons can be
 * asked about. A release arriving in the same frame as its press is held back one frame, with the
 * later events of that finger or of the mouse behind it, so that a quick tap is still seen. The
 * tables list, frame by frame, the events fed in and the state expected after them.
 */
#include "platform/input/input.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace bd {
namespace {

using Feed = std::function<void(Input&)>;

// Captures by value, because the event is run later, when its frame comes up in the test.
Feed press(int id, glm::vec2 p) {
    return [=](Input& in) { in.pressTouch(id, p); };
}
Feed move(int id, glm::vec2 p) {
    return [=](Input& in) { in.moveTouch(id, p); };
}
Feed release(int id) {
    return [=](Input& in) { in.releaseTouch(id); };
}
Feed cancel(int id) {
    return [=](Input& in) { in.cancelTouch(id); };
}

// What the first touch looks like after one frame's events.
struct TouchFrame {
    std::vector<Feed> feeds;
    // Touches expected after beginFrame. When it is 0 the fields below are not looked at.
    int count;
    TouchPhase phase = TouchPhase::began;
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f};
};

struct TouchCase {
    std::string name;
    std::vector<TouchFrame> frames;
};

const glm::vec2 a{10.0f, 20.0f};
const glm::vec2 b{50.0f, 80.0f};

std::vector<TouchCase> touchCases() {
    using P = TouchPhase;
    // In the three-frame case the finger presses at a, and its release waits for frame 1, where
    // the touch is still listed as ended at a. The press at b waits in turn until frame 2, because
    // the finger is still ending. A move in the frame of the press leaves the phase at began but
    // counts in the delta: x from 10 to 18 gives 8. The delta spans the whole frame, so x going
    // 10, 20, 30 gives 20, not 10.
    return {
        {"pressIsBeganThenStationary", {{{press(0, a)}, 1, P::began, a}, {{}, 1, P::stationary, a}}},
        {"pressAndReleaseInOneFrameKeepsThePress",
         {{{press(0, a), release(0)}, 1, P::began, a}, {{}, 1, P::ended, a}, {{}, 0}}},
        {"pressReleasePressInOneFrameSpreadsOverThreeFrames",
         {{{press(0, a), release(0), press(0, b)}, 1, P::began, a},
          {{}, 1, P::ended, a},
          {{}, 1, P::began, b},
          {{}, 1, P::stationary, b}}},
        {"movesAfterThePressKeepBegan",
         {{{press(0, a), move(0, {15.0f, 20.0f}), move(0, {18.0f, 20.0f})}, 1, P::began, {18.0f, 20.0f}, {8.0f, 0.0f}},
          {{move(0, {18.0f, 40.0f})}, 1, P::moved, {18.0f, 40.0f}, {0.0f, 20.0f}},
          {{}, 1, P::stationary, {18.0f, 40.0f}, {0.0f, 0.0f}}}},
        {"deltaIsSinceTheLastFrameNotTheLastMove",
         {{{press(0, a)}, 1, P::began, a},
          {{move(0, {20.0f, 20.0f}), move(0, {30.0f, 25.0f})}, 1, P::moved, {30.0f, 25.0f}, {20.0f, 5.0f}}}},
        {"moveToTheSamePlaceStaysStationary", {{{press(0, a)}, 1, P::began, a}, {{move(0, a)}, 1, P::stationary, a}}},
        {"releaseThenPressOfAHeldFinger",
         {{{press(0, a)}, 1, P::began, a}, {{release(0), press(0, b)}, 1, P::ended, a}, {{}, 1, P::began, b}}},
        {"moveAfterAHeldBackReleaseWaitsToo",
         {{{press(0, a), release(0), move(0, b)}, 1, P::began, a}, {{}, 1, P::ended, a}, {{}, 0}}},
        {"cancelRemovesTheTouchAFrameLater",
         {{{press(0, a)}, 1, P::began, a}, {{cancel(0)}, 1, P::canceled, a}, {{}, 0}}},
        {"cancelInThePressFrameWaits", {{{press(0, a), cancel(0)}, 1, P::began, a}, {{}, 1, P::canceled, a}}},
        {"secondPressOfAHeldFingerIsIgnored", {{{press(0, a)}, 1, P::began, a}, {{press(0, b)}, 1, P::stationary, a}}},
        {"unknownFingerIsIgnored", {{{move(3, a), release(3), cancel(3)}, 0}, {{}, 0}}},
        {"releaseOfALiftedFingerIsIgnored",
         {{{press(0, a)}, 1, P::began, a}, {{release(0), release(0)}, 1, P::ended, a}, {{}, 0}}},
    };
}

class TouchSequence : public ::testing::TestWithParam<TouchCase> {};

TEST_P(TouchSequence, FirstTouchFrameByFrame) {
    Input input;
    const TouchCase& c = GetParam();
    for (std::size_t f = 0; f < c.frames.size(); ++f) {
        const TouchFrame& frame = c.frames[f];
        for (const Feed& feed : frame.feeds) feed(input);
        input.beginFrame();
        SCOPED_TRACE("frame " + std::to_string(f));
        // Stops the case if the count is wrong, as getTouch(0) would then be about another touch
        // or none.
        ASSERT_EQ(input.touchCount(), frame.count);
        if (frame.count == 0) continue;
        const Touch t = input.getTouch(0);
        EXPECT_EQ(t.phase, frame.phase);
        EXPECT_EQ(t.position, frame.position);
        EXPECT_EQ(t.deltaPosition, frame.delta);
    }
}

INSTANTIATE_TEST_SUITE_P(Input, TouchSequence, ::testing::ValuesIn(touchCases()),
                         [](const auto& test) { return test.param.name; });

TEST(InputTouches, AHeldBackReleaseDoesNotHoldBackOtherFingers) {
    Input input;
    input.pressTouch(1, a);
    input.releaseTouch(1);
    input.pressTouch(0, b);
    input.beginFrame();
    ASSERT_EQ(input.touchCount(), 2);
    // Touches are listed in the order they were pressed, not by finger id.
    EXPECT_EQ(input.getTouch(0).fingerId, 1);
    EXPECT_EQ(input.getTouch(1).fingerId, 0);
    EXPECT_EQ(input.getTouch(1).phase, TouchPhase::began);

    input.beginFrame();
    EXPECT_EQ(input.getTouch(0).phase, TouchPhase::ended);
    EXPECT_EQ(input.getTouch(1).phase, TouchPhase::stationary);

    input.beginFrame();
    ASSERT_EQ(input.touchCount(), 1);
    // Finger 1 has dropped out, so finger 0 moves down to index 0: follow a finger by its id, not
    // by its index.
    EXPECT_EQ(input.getTouch(0).fingerId, 0);
}

TEST(InputTouches, OutOfRangeIndexGivesNoFinger) {
    Input input;
    // Nothing is pressed, so index 0 is already past the end.
    EXPECT_EQ(input.getTouch(0).fingerId, -1);
    EXPECT_EQ(input.getTouch(-1).fingerId, -1);
}

TEST(InputTouches, EventsWaitForTheNextFrame) {
    Input input;
    input.pressTouch(0, a);
    EXPECT_EQ(input.touchCount(), 0);
    input.beginFrame();
    // Arrives after beginFrame, so this frame still shows the press.
    input.releaseTouch(0);
    EXPECT_EQ(input.getTouch(0).phase, TouchPhase::began);
}

struct MouseFrame {
    std::vector<std::function<void(Input&)>> feeds;
    // held is the lasting state, while down and up are true only in the frame of the change; in
    // the frame of a release held is already false.
    bool held, down, up;
    glm::vec2 position{0.0f};
};

struct MouseCase {
    std::string name;
    std::vector<MouseFrame> frames;
};

std::vector<MouseCase> mouseCases() {
    auto pressM = [](glm::vec2 p) { return [=](Input& in) { in.pressMouse(0, p); }; };
    auto releaseM = [] { return [](Input& in) { in.releaseMouse(0); }; };
    auto moveM = [](glm::vec2 p) { return [=](Input& in) { in.moveMouse(p); }; };
    // Buttons and moves keep one common order: with a press at a, a release and a move to b in one
    // frame, the pointer stays at a until the release lands in frame 1. Pressing another button
    // still moves the pointer to a, whereas a press with a button number out of range changes
    // nothing, not even the position.
    return {
        {"pressThenHold", {{{pressM(a)}, true, true, false, a}, {{}, true, false, false, a}}},
        {"pressAndReleaseInOneFrameKeepsThePress",
         {{{pressM(a), releaseM()}, true, true, false, a}, {{}, false, false, true, a}, {{}, false, false, false, a}}},
        {"releaseThenPressOfAHeldButton",
         {{{pressM(a)}, true, true, false, a},
          {{releaseM(), pressM(b)}, false, false, true, a},
          {{}, true, true, false, b}}},
        {"movesKeepTheirPlaceBehindAHeldBackRelease",
         {{{pressM(a), releaseM(), moveM(b)}, true, true, false, a}, {{}, false, false, true, b}}},
        {"releaseWithoutPressIsIgnored", {{{releaseM()}, false, false, false}, {{}, false, false, false}}},
        {"otherButtonsAreIndependent", {{{[](Input& in) { in.pressMouse(1, a); }}, false, false, false, a}}},
        {"buttonsOutOfRangeAreIgnored",
         {{{[](Input& in) { in.pressMouse(7, a); }, [](Input& in) { in.pressMouse(-1, a); }}, false, false, false}}},
    };
}

class MouseSequence : public ::testing::TestWithParam<MouseCase> {};

TEST_P(MouseSequence, LeftButtonFrameByFrame) {
    Input input;
    for (std::size_t f = 0; f < GetParam().frames.size(); ++f) {
        const MouseFrame& frame = GetParam().frames[f];
        for (const auto& feed : frame.feeds) feed(input);
        input.beginFrame();
        SCOPED_TRACE("frame " + std::to_string(f));
        EXPECT_EQ(input.mouseButton(0), frame.held);
        EXPECT_EQ(input.mouseButtonDown(0), frame.down);
        EXPECT_EQ(input.mouseButtonUp(0), frame.up);
        EXPECT_EQ(input.mousePosition(), frame.position);
    }
}

INSTANTIATE_TEST_SUITE_P(Input, MouseSequence, ::testing::ValuesIn(mouseCases()),
                         [](const auto& test) { return test.param.name; });

TEST(InputMouse, QueriesOutOfRangeAreFalse) {
    Input input;
    input.pressMouse(0, a);
    input.beginFrame();
    // mouseButtonCount itself is one past the last valid button.
    for (int button : {-1, Input::mouseButtonCount, 100}) {
        EXPECT_FALSE(input.mouseButton(button));
        EXPECT_FALSE(input.mouseButtonDown(button));
        EXPECT_FALSE(input.mouseButtonUp(button));
    }
}

}  // namespace
}  // namespace bd
