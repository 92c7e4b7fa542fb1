#pragma once
// The window's frame time: measured from one frame's start to the next, clamped so that a stall
// (a dragged window, a debugger stop) is one long frame rather than a leap through the level.
namespace bd {

class FrameClock {
public:
    static constexpr float firstDelta = 1.0f / 60.0f;
    static constexpr float minDelta = 1.0e-4f;
    static constexpr float maxDelta = 0.1f;

    // The unscaled delta of the frame that starts at `now` (seconds of a steady clock).
    float frameStart(double now);
    // After a pause the next frame counts as a fresh first one: the paused time is not played.
    void restart() { started_ = false; }

private:
    double last_ = 0.0;
    bool started_ = false;
};

}  // namespace bd
