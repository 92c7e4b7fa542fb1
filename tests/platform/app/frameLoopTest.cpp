// The frame loop's fixed steps: a slow frame runs a bounded number of them and drops the
// rest of its backlog, so the next frame is not slower still.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/app/engine.h"
#include "platform/app/frame_loop.h"
#include "support/tempFolder.h"

namespace {

// frameTimes and steps run side by side, one entry for each frame.
struct StepCase {
    const char* name;
    int maxSteps;
    std::vector<float> frameTimes;
    std::vector<int> steps;  // fixed steps each frame ran
    // GoogleTest finds this by argument lookup and prints the name for a failing case instead of
    // the struct's raw bytes.
    friend void PrintTo(const StepCase& c, std::ostream* out) { *out << c.name; }
};

class FrameLoopSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(FrameLoopSteps, RunsWhatTheFrameTimeAsksUpToTheBound) {
    const StepCase& c = GetParam();
    tempFolder tmp;
    bd::EngineConfig config;
    // The save goes to a temporary folder, so the cases share no progress.
    config.saveFile = tmp / "progress.db";
    config.dataDir = BOXDIVE_TEST_DATA_DIR;
    bd::Engine engine(config);
    bd::FrameLoop loop(engine);
    loop.setMaxFixedSteps(c.maxSteps);
    int physicsSteps = 0;
    loop.setPhysicsStep([&](float) { ++physicsSteps; });

    std::vector<int> steps;
    for (float dt : c.frameTimes) {
        // The counter runs on over the whole case, so the difference gives this frame's steps,
        // which the loop's own count must match.
        const int before = physicsSteps;
        loop.runFrame(dt);
        steps.push_back(physicsSteps - before);
        EXPECT_EQ(loop.fixedStepsLastFrame(), steps.back());
    }
    EXPECT_EQ(steps, c.steps);
}

constexpr float frame = 1.0f / 60.0f;

// With steps of 1/60 s, 0.21 s asks for 12.6: 12 run, and the next frame runs one. 0.5 s asks for
// 30 and is cut to 20; 0.1 s asks for 6 and is cut to 4 in the window. The single steps afterwards
// show that the cut ones are not made up later.
INSTANTIATE_TEST_SUITE_P(
    App, FrameLoopSteps,
    ::testing::Values(
        StepCase{"headlessCatchesUpALongFrame", bd::FrameLoop::defaultMaxFixedSteps, {0.21f, frame}, {12, 1}},
        StepCase{"headlessDropsWhatIsPastItsBound", bd::FrameLoop::defaultMaxFixedSteps, {0.5f, frame}, {20, 1}},
        StepCase{"windowRunsAtMostFourAndDropsTheRest",
                 bd::FrameLoop::interactiveMaxFixedSteps,
                 {0.1f, frame, frame},
                 {4, 1, 1}},
        StepCase{"windowAtItsFrameRateRunsOneAFrame",
                 bd::FrameLoop::interactiveMaxFixedSteps,
                 {frame, frame, frame},
                 {1, 1, 1}}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
