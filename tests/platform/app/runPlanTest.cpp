// When a run ends by itself, in the window and headless.
#include <gtest/gtest.h>

#include "platform/app/run_plan.h"

namespace {

TEST(RunPlan, EndsByFramesUntilOrPictureElseHeadlessTenSecondsAndTheWindowNever) {
    struct row {
        std::vector<std::string> args;
        bool windowed;
        std::optional<long> limit;
        std::optional<long> picture;
    };
    const std::vector<row> rows = {
        {{"--headless"}, false, 600, {}},
        {{}, true, {}, {}},
        {{"--frames", "30"}, true, 30, {}},
        {{"--headless", "--frames", "30"}, false, 30, {}},
        {{"--headless", "--until", "died"}, false, 200000, {}},
        {{"--until", "died"}, true, {}, {}},
        // Nothing else to wait for: the run ends with the picture.
        {{"--screenshot", "a.png", "--at-frame", "60"}, true, 61, 60},
        {{"--headless", "--screenshot", "a.png", "--at-frame", "0"}, false, 1, 0},
        // An end of its own: the run goes on after the picture.
        {{"--screenshot", "a.png", "--at-frame", "5", "--frames", "90"}, true, 90, 5},
        {{"--headless", "--screenshot", "a.png", "--at-frame", "5", "--until", "died"}, false, 200000, 5},
    };
    for (const row& r : rows) {
        const bd::CommandLineResult parsed = bd::parseCommandLine(r.args);
        ASSERT_EQ(parsed.error, "");
        const bd::RunPlan plan = bd::RunPlan::of(parsed.options, r.windowed);
        std::string line = r.windowed ? "window" : "";
        for (const auto& a : r.args) line += " " + a;
        EXPECT_EQ(plan.frameLimit, r.limit) << line;
        EXPECT_EQ(plan.pictureFrame, r.picture) << line;
    }
}

}  // namespace
