#pragma once
// Game loop: one frame in the fixed order of the engine.
//   1 scene load  2 input  3 fixed physics steps  4 start + update  5 routines, delayed calls
//   6 late + destroys  7 render, immediate-mode pass
// The trace line (8) is the app's, written after runFrame returns.
#include <functional>

#include "platform/app/engine.h"

namespace bd {

class FrameLoop {
public:
    explicit FrameLoop(Engine& engine) : engine_(engine) {}

    // Step 2: whatever feeds the input for this frame (a script, the window's events).
    void setInputSource(std::function<void()> feed) { feedInput_ = std::move(feed); }
    // Step 3: the physics world's step, called once per fixed step after the physics hooks.
    void setPhysicsStep(std::function<void(float)> step) { physicsStep_ = std::move(step); }
    // Step 7: drawing, before the immediate-mode pass.
    void setRenderer(std::function<void()> render) { render_ = std::move(render); }

    // A long frame (a debugger stop, a slow machine) must not turn into a burst of steps: past
    // this many in one frame the rest of the backlog is dropped. Headless runs keep the roomy
    // default; the window and the page, where a slow frame would make the next one slower
    // still, keep it small.
    static constexpr int defaultMaxFixedSteps = 20;
    static constexpr int interactiveMaxFixedSteps = 4;
    void setMaxFixedSteps(int steps) { maxFixedSteps_ = steps > 0 ? steps : 1; }

    void runFrame(float unscaledDeltaTime);
    int fixedStepsLastFrame() const { return fixedStepsLastFrame_; }

private:
    Engine& engine_;
    std::function<void()> feedInput_;
    std::function<void(float)> physicsStep_;
    std::function<void()> render_;
    double fixedAccumulator_ = 0.0;
    int fixedStepsLastFrame_ = 0;
    int maxFixedSteps_ = defaultMaxFixedSteps;
};

}  // namespace bd
