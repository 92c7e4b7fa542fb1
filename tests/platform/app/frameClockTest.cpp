// The window's frame time: measured, clamped, and blind to pauses.
#include <gtest/gtest.h>

#include "platform/app/frame_clock.h"

namespace {

TEST(FrameClock, MeasuresClampsAndForgetsThePausedTime) {
    bd::FrameClock clock;
    EXPECT_FLOAT_EQ(clock.frameStart(100.0), bd::FrameClock::firstDelta) << "nothing to measure the first from";
    EXPECT_NEAR(clock.frameStart(100.02), 0.02f, 1e-5f);
    EXPECT_FLOAT_EQ(clock.frameStart(102.0), bd::FrameClock::maxDelta) << "a stall is one long frame, not a leap";
    EXPECT_FLOAT_EQ(clock.frameStart(102.0), bd::FrameClock::minDelta) << "never a frame without time";

    clock.restart();  // the window was away for a minute
    EXPECT_FLOAT_EQ(clock.frameStart(162.0), bd::FrameClock::firstDelta);
    EXPECT_NEAR(clock.frameStart(162.016), 0.016f, 1e-5f);
}

}  // namespace
