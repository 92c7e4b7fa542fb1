// The drawing's resolution steps as a pure state machine: frame times go in, steps come out.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/resolution_governor.h"

namespace {

// Small numbers that are easy to follow by hand: a 10 ms budget, late past 15 ms, room up to
// 11 ms; three late frames in a window of ten step down; twenty with room in a row step up; two
// frames settle after a change; a step fallen from waits 50 frames, then 100, at most 200; a step
// down must make steady frames (eight in ten within 10% of the median) 5% faster.
bd::ResolutionGovernor::Tuning tuning() {
    bd::ResolutionGovernor::Tuning t;
    t.budgetMs = 10.0;
    t.lateShare = 1.5;
    t.roomShare = 1.1;
    t.window = 10;
    t.lateToFall = 3;
    t.roomToRise = 20;
    t.settleFrames = 2;
    t.cooldownFrames = 50;
    t.longestCooldownFrames = 200;
    t.leastGain = 0.05;
    t.steadyShare = 0.8;
    t.steadyBand = 0.1;
    return t;
}

// Frames that cost a fixed part and a part for the pixels drawn (twice that multisampled).
struct segment {
    int frames;
    double fixedMs;
    double fillMs = 0.0;
    double at(bd::ResolutionStep step) const {
        return fixedMs + fillMs * step.scale * step.scale * (step.samples > 1 ? 2.0 : 1.0);
    }
};
struct change {
    long frame;
    int step;
    bool operator==(const change&) const = default;
};

std::ostream& operator<<(std::ostream& out, const change& c) { return out << "{" << c.frame << ", " << c.step << "}"; }

// Every change as (the frame it came with, the new step), frames counted from 1.
std::vector<change> changesOf(bd::ResolutionGovernor& governor, const std::vector<segment>& sequence) {
    std::vector<change> changes;
    for (const segment& s : sequence)
        for (int i = 0; i < s.frames; ++i)
            if (governor.addFrame(s.at(governor.current())))
                changes.push_back({governor.framesSeen(), governor.step()});
    return changes;
}

TEST(ResolutionGovernor, FrameTimeSequencesStepAsTheyShould) {
    struct row {
        const char* what;
        bool multisampling;
        std::vector<segment> sequence;
        std::vector<change> expected;
        int finalStep;
    };
    // A frame pattern that is late once in five and never has room for long: 16 ms is late,
    // 12 and 14 have no room, 10 has.
    std::vector<segment> hovering{{3, 30.0}};
    for (int i = 0; i < 200; ++i)
        for (double ms : {12.0, 14.0, 16.0, 10.0, 10.0}) hovering.push_back({1, ms});
    // Late frames of 20, 40 and 30 ms by turns, whatever is drawn.
    std::vector<segment> noisy;
    for (int i = 0; i < 100; ++i)
        for (double ms : {20.0, 40.0, 30.0}) noisy.push_back({1, ms});
    for (const row& r : std::vector<row>{
             // 82 ms multisampled, 42, 30.9, 21.6, then 14.1: on time, if without room.
             {"slow drawing steps down a step at a time until the frames are on time, and stays",
              true,
              {{300, 2.0, 40.0}},
              {{3, 1}, {15, 2}, {27, 3}, {39, 4}},
              4},
             {"spikes alone change nothing", true, {{50, 10.0}, {2, 200.0}, {50, 10.0}, {1, 90.0}, {100, 10.0}}, {}, 0},
             {"recovered, it steps up once, when the cooldown of the step it fell from is over",
              true,
              {{3, 30.0}, {400, 10.0}},
              {{3, 1}, {53, 0}},
              0},
             {"each step up takes its own run of room and waits for its own cooldown",
              false,
              {{39, 2.0, 40.0}, {400, 5.0}},
              {{3, 2}, {15, 3}, {27, 4}, {77, 3}, {99, 2}, {121, 1}},
              1},
             {"a step down taken just as the frames recover brings nothing and is undone",
              false,
              {{8, 30.0}, {400, 10.0}},
              {{3, 2}, {15, 3}, {27, 2}, {53, 1}},
              1},
             {"times hovering about the budget neither step down nor up", true, hovering, {{3, 1}}, 1},
             // Every frame 33 ms whatever is drawn: a display paced at 30 Hz.
             {"a step down that brings nothing is undone, and tried again ever more rarely",
              true,
              {{300, 33.0}},
              {{3, 1}, {15, 0}, {65, 1}, {77, 0}, {177, 1}, {189, 0}},
              0},
             {"without multisampling it starts a step down and never rises into it", false, {{1000, 5.0}}, {}, 1},
             {"unsteady late frames keep stepping down even when no step seems to help",
              true,
              noisy,
              {{3, 1}, {15, 2}, {27, 3}, {39, 4}, {51, 5}},
              5},
         }) {
        bd::ResolutionGovernor governor(tuning());
        governor.start(r.multisampling);
        EXPECT_EQ(changesOf(governor, r.sequence), r.expected) << r.what;
        EXPECT_EQ(governor.step(), r.finalStep) << r.what;
    }
}

TEST(ResolutionGovernor, FramesWithoutATimeAreNotCounted) {
    bd::ResolutionGovernor governor(tuning());
    governor.start(true);
    for (double ms : {0.0, -5.0, std::numeric_limits<double>::quiet_NaN()})
        for (int i = 0; i < 10; ++i) EXPECT_FALSE(governor.addFrame(ms));
    EXPECT_EQ(governor.framesSeen(), 0);
    // Late frames on either side of a pause count together: the pause is no frame.
    governor.addFrame(40.0);
    governor.addFrame(40.0);
    governor.addFrame(0.0);
    EXPECT_TRUE(governor.addFrame(40.0));
    EXPECT_EQ(governor.step(), 1);
}

TEST(ResolutionGovernor, StepsGoFromTheMultisampledFullBufferToSmallerOnes) {
    EXPECT_EQ(bd::ResolutionGovernor::of(0), (bd::ResolutionStep{1.0f, 4}));
    EXPECT_EQ(bd::ResolutionGovernor::of(1), (bd::ResolutionStep{1.0f, 1}));
    for (int s = 2; s < bd::ResolutionGovernor::steps; ++s) {
        EXPECT_LT(bd::ResolutionGovernor::of(s).scale, bd::ResolutionGovernor::of(s - 1).scale) << s;
        EXPECT_EQ(bd::ResolutionGovernor::of(s).samples, 1) << s;
    }
    // Out of range is the nearest end, never past it.
    EXPECT_EQ(bd::ResolutionGovernor::of(-3), bd::ResolutionGovernor::of(0));
    EXPECT_EQ(bd::ResolutionGovernor::of(99), bd::ResolutionGovernor::of(bd::ResolutionGovernor::steps - 1));
}

// Frames that cost what the step costs: the full buffer is late, every smaller one has room. The
// governor settles one step down and tries the full buffer again only ever more rarely: each
// try waits at least its cooldown (doubling to the longest) after the fall before it.
TEST(ResolutionGovernor, ACostJustOverTheBudgetNeverFlickers) {
    bd::ResolutionGovernor governor(tuning());
    governor.start(false);
    std::vector<change> changes;
    for (int i = 0; i < 20000; ++i)
        if (governor.addFrame(governor.step() <= 1 ? 18.0 : 9.0))
            changes.push_back({governor.framesSeen(), governor.step()});
    ASSERT_GE(changes.size(), 3u);
    EXPECT_EQ(changes[0].step, 2);
    long wanted = 50;
    for (std::size_t i = 1; i < changes.size(); i += 2) {
        EXPECT_EQ(changes[i].step, 1) << "only the one step above is tried";
        ASSERT_GE(changes[i].frame - changes[i - 1].frame, wanted) << "try " << i / 2 << " came too soon";
        if (i + 1 < changes.size()) {
            EXPECT_EQ(changes[i + 1].step, 2) << "and falls back at once";
        }
        wanted = std::min<long>(wanted * 2, 200);
    }
    EXPECT_LE(changes.size(), 2u * (20000u / 200u + 3u));
}

}  // namespace
