/*
 * Runs one frame as a fixed sequence of passes over the world, with input fed in before any hook
 * runs and drawing done after the destroys.
 */
#include "platform/app/frame_loop.h"

namespace bd {

void FrameLoop::runFrame(float unscaledDeltaTime) {
    World& world = engine_.world();
    world.beginFrame(unscaledDeltaTime);

    world.carryOutPendingLoad();

    if (feedInput_) feedInput_();
    engine_.input().beginFrame();
    engine_.pointer().update(world, engine_.input());

    const Time& time = world.time();
    fixedAccumulator_ += time.deltaTime;
    fixedStepsLastFrame_ = 0;
    // With a fixed step of 0.02, a delta of 0.05 runs two steps and carries 0.01 over. The 1e-9
    // keeps rounding from putting off a step that is due.
    while (fixedAccumulator_ + 1e-9 >= time.fixedDeltaTime && fixedStepsLastFrame_ < maxFixedSteps_) {
        fixedAccumulator_ -= time.fixedDeltaTime;
        world.runFixedStep();
        if (physicsStep_)
            physicsStep_(time.fixedDeltaTime);
        else
            engine_.physics().step(time.fixedDeltaTime);
        ++fixedStepsLastFrame_;
    }
    if (fixedStepsLastFrame_ == maxFixedSteps_) fixedAccumulator_ = 0.0;

    world.runStartAndUpdate();
    world.runRoutinesAndDelayedCalls();
    world.runLateUpdate();
    engine_.visibility().update();
    world.runDestroys();

    if (render_) render_();
    engine_.gui().beginPass(engine_.screenSize());
    world.runImmediateGui();

    world.endFrame();
}

}  // namespace bd
