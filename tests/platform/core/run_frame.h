#pragma once
// One frame of the world in the frame loop's order, without physics, input or drawing.
#include "platform/core/world.h"

namespace bd::test {

inline constexpr float frameTime = 1.0f / 60.0f;

inline void runFrame(World& world, float unscaledDeltaTime = frameTime) {
    world.beginFrame(unscaledDeltaTime);
    world.carryOutPendingLoad();
    world.runStartAndUpdate();
    world.runRoutinesAndDelayedCalls();
    world.runLateUpdate();
    world.runDestroys();
    world.endFrame();
}

inline void runFrames(World& world, int count, float unscaledDeltaTime = frameTime) {
    for (int i = 0; i < count; ++i) runFrame(world, unscaledDeltaTime);
}

}  // namespace bd::test
