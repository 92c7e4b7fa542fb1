// What --stats prints: the line it always printed, then the first frame and the hook calls.
#include <gtest/gtest.h>

#include <string>

#include "platform/app/run_stats.h"

namespace {

// Two frames of 250 and 10 ms make 260 ms, so the average is 130 and the worst 250. The draw calls
// are 3 and then 5, so 5 is both the last and the worst.
TEST(RunStats, SummaryKeepsItsFirstLineAndAddsTheBuildAndThePasses) {
    bd::RunStats stats;
    stats.addFrame(0.250, 3);  // the build
    stats.addFrame(0.010, 5);
    bd::World::HookCalls last, all;
    // Counts not set for the last frame are expected as 0, hence "start 0 / 1200". The two sets
    // differ, so swapped columns would show.
    last.updates = 7;
    last.lateUpdates = 2;
    all.starts = 1200;
    all.fixedUpdates = 40;
    all.updates = 14;
    all.lateUpdates = 4;
    all.immediateGuis = 9;
    stats.setHookCalls(last, all);

    const std::string text = stats.summary(0.5, 1.0, 42);
    EXPECT_EQ(text.substr(0, text.find('\n')),
              "frames 2, game time 0.500 s, wall time 1.000 s, frame 130.00 ms average / 250.00 ms worst, "
              "draw calls 5 last / 5 worst, live objects 42");
    EXPECT_NE(text.find("\nfirst frame (the scene build) 250.00 ms\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nhooks called, last frame / all frames: start 0 / 1200, physics step 0 / 40, "
                        "every frame 7 / 14, late 2 / 4, immediate-mode 0 / 9"),
              std::string::npos)
        << text;
}

}  // namespace
