/*
 * Covers calls that a component schedules by name: the frame and phase they run in, and what
 * cancels or drops them. The Delayer offers two named operations; invoke() puts one in the world's
 * queue, and the frames that follow move the clock until it is due. Hooks and operations write to
 * one shared log, which shows their order, while reloadFrames holds the frame numbers for exact
 * timing. Most tests therefore schedule first, run more frames than needed, then check that the
 * call ran once or not at all.
 */
#include "platform/core/delayed_calls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "run_frame.h"

namespace bd {
namespace {

// Notes the frame in which each of its named operations ran, and the phase around it.
class Delayer : public Component {
public:
    explicit Delayer(std::vector<std::string>& log) : log_(log) {}
    // Only names listed here can be scheduled; another one is logged as an error.
    const OperationTable& operationTable() const override {
        static constexpr NamedOperation operations[] = {operation<&Delayer::reloadScene>("reloadScene"),
                                                        operation<&Delayer::showUI>("showUI")};
        static constexpr OperationTable table{operations, {}};
        return table;
    }
    void update() override {
        log_.push_back("update");
        // Left empty by most tests, and calling an empty std::function throws.
        if (onUpdate) onUpdate();
    }
    void lateUpdate() override { log_.push_back("late"); }

    // Lets a test schedule from inside the update phase of a chosen frame.
    std::function<void()> onUpdate;
    std::function<void()> alsoInShowUI;
    std::vector<int> reloadFrames;

private:
    void reloadScene() { ran("reloadScene"); }
    void showUI() {
        ran("showUI");
        if (alsoInShowUI) alsoInShowUI();
    }
    // The frame number is read while the call runs, so it is the frame the call ran in and not the
    // one that asked.
    void ran(const std::string& name) {
        log_.push_back(name);
        if (name == "reloadScene") reloadFrames.push_back(world().time().frameCount);
    }
    std::vector<std::string>& log_;
};

class CoreDelayedCall : public ::testing::Test {
protected:
    // The log history is shared between tests, so it is emptied for back() to speak of this test
    // only.
    void SetUp() override { Log::clearHistory(); }

    // The order of these members matters: each is built from those above it, and the log outlives
    // the world whose components write to it.
    std::vector<std::string> log;
    World world;
    SceneObject& object = world.createObject("manager");
    Delayer& delayer = object.addComponent<Delayer>(log);
};

struct DueCase {
    const char* name;
    double delay;
    float timeScale;
    // Delays follow the scaled clock: 1 s at half speed gains 0.5/60 s a frame and takes 120
    // frames, while 2.5 s at full speed takes 2.5 * 60 = 150.
    int frames;  // after the frame that asked, at 60 frames per second
};

class CoreDelayedCallDue : public CoreDelayedCall, public ::testing::WithParamInterface<DueCase> {};

TEST_P(CoreDelayedCallDue, RunsOnceInTheFirstFrameWhoseClockReachedTheDelay) {
    const DueCase& c = GetParam();
    world.time().timeScale = c.timeScale;
    delayer.onUpdate = [&] {
        // Asks in frame 1, so a delay of 0.05 s, three frames, is due in frame 1 + 3 = 4.
        if (world.time().frameCount == 1) delayer.invoke("reloadScene", c.delay);
    };
    // The ten frames beyond the due one would reveal a second run.
    test::runFrames(world, c.frames + 10);
    EXPECT_EQ(delayer.reloadFrames, std::vector<int>{1 + c.frames});
}

INSTANTIATE_TEST_SUITE_P(Core, CoreDelayedCallDue,
                         ::testing::Values(DueCase{"threeFrames", 0.05, 1.0f, 3}, DueCase{"reload", 2.5, 1.0f, 150},
                                           DueCase{"oneSecondAtHalfSpeed", 1.0, 0.5f, 120}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(CoreDelayedCall, RunsInTheRoutinePhaseAfterTheUpdates) {
    delayer.onUpdate = [&] {
        if (world.time().frameCount == 0) delayer.invoke("showUI", 1.0 / 60.0);
    };
    test::runFrames(world, 2);
    // The first two entries are frame 0, which asked. In frame 1 the call falls between update and
    // lateUpdate.
    EXPECT_EQ(log, (std::vector<std::string>{"update", "late", "update", "showUI", "late"}));
}

TEST_F(CoreDelayedCall, CancelDropsOnlyThatName) {
    delayer.invoke("reloadScene", 0.1);
    delayer.invoke("showUI", 0.1);
    // Both calls have the same component and delay, so the name alone tells them apart.
    delayer.cancelInvoke("reloadScene");
    EXPECT_FALSE(delayer.isInvoking("reloadScene"));
    EXPECT_TRUE(delayer.isInvoking("showUI"));
    test::runFrames(world, 10);
    EXPECT_TRUE(delayer.reloadFrames.empty());
    EXPECT_EQ(std::count(log.begin(), log.end(), "showUI"), 1);
    EXPECT_FALSE(delayer.isInvoking("showUI"));
}

TEST_F(CoreDelayedCall, CancelFromACallDueInTheSameFrameStillCounts) {
    // Both calls are due in the same frame and showUI was asked for first, so it cancels a call
    // whose time has already come. The cancel must still be seen before that call runs.
    delayer.alsoInShowUI = [&] { delayer.cancelInvoke("reloadScene"); };
    delayer.invoke("showUI", 0.05);
    delayer.invoke("reloadScene", 0.05);
    test::runFrames(world, 10);
    EXPECT_TRUE(delayer.reloadFrames.empty());
}

TEST_F(CoreDelayedCall, UnknownNameLogsAnErrorAndSchedulesNothing) {
    delayer.invoke("setCameraToFinished", 1.3);
    ASSERT_FALSE(Log::history().empty());
    EXPECT_TRUE(Log::history().back().error);
    EXPECT_NE(Log::history().back().text.find("setCameraToFinished"), std::string::npos) << Log::history().back().text;
    EXPECT_FALSE(delayer.isInvoking("setCameraToFinished"));
    EXPECT_EQ(world.delayedCalls().size(), 0u);
}

TEST_F(CoreDelayedCall, OutlivesDeactivationButNotDestruction) {
    SceneObject& other = world.createObject("fader");
    Delayer& otherDelayer = other.addComponent<Delayer>(log);
    delayer.invoke("reloadScene", 0.1);
    otherDelayer.invoke("reloadScene", 0.1);
    object.setActive(false);
    // Destroying the object takes its call along, unlike switching the other one off.
    world.destroy(other);
    test::runFrames(world, 10);
    EXPECT_EQ(delayer.reloadFrames.size(), 1u);
    // Both components share the log, so a count of 1 shows that the destroyed one's call never
    // ran.
    EXPECT_EQ(std::count(log.begin(), log.end(), "reloadScene"), 1);
    EXPECT_EQ(world.findIncludingInactive("fader"), nullptr);
    EXPECT_EQ(world.delayedCalls().size(), 0u);
}

// A call belongs to the activation that asked for it: switched off it still runs, but once the
// object is switched on again (a pooled copy handed out anew) it is gone, while a call asked for
// in the new activation, or while the object was off, runs at its own time.
struct ActivationCase {
    const char* name;
    std::vector<const char*> steps;  // "ask", "off", "on", one frame between steps
    std::vector<int> reloadFrames;
};

class CoreDelayedCallActivation : public CoreDelayedCall, public ::testing::WithParamInterface<ActivationCase> {};

TEST_P(CoreDelayedCallActivation, RunsOnlyForTheActivationThatAskedForIt) {
    const ActivationCase& c = GetParam();
    // Copied into a std::string so that == compares the text and not the pointers. Each step is
    // followed by one frame, so the first step comes before frame 0 and the fourth before frame 3.
    for (const std::string step : c.steps) {
        if (step == "ask") delayer.invoke("reloadScene", 0.1);
        if (step == "off") object.setActive(false);
        if (step == "on") object.setActive(true);
        test::runFrame(world);
    }
    test::runFrames(world, 20);
    EXPECT_EQ(delayer.reloadFrames, c.reloadFrames);
    EXPECT_FALSE(delayer.isInvoking("reloadScene"));
    EXPECT_EQ(world.delayedCalls().size(), 0u);
}

// The delay of 0.1 s is six frames, counted from the last frame run. Asked as the fourth step,
// after frame 2, the call is due in frame 2 + 6 = 8; asked as the second, after frame 0, in frame
// 6. Asked before frame 0 it is due in frame 6 as well, as the clock still stands at the start.
INSTANTIATE_TEST_SUITE_P(
    Core, CoreDelayedCallActivation,
    ::testing::Values(ActivationCase{"switchedOffItStillRuns", {"ask", "off"}, {6}},
                      ActivationCase{"switchedOnAgainItIsGone", {"ask", "off", "on"}, {}},
                      ActivationCase{"theNewActivationsOwnCallRuns", {"ask", "off", "on", "ask"}, {8}},
                      ActivationCase{"askedWhileOffItRunsAfterSwitchingOn", {"off", "ask", "on"}, {6}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(CoreDelayedCall, SwitchedOnAgainNoLongerPending) {
    delayer.invoke("reloadScene", 0.1);
    object.setActive(false);
    EXPECT_TRUE(delayer.isInvoking("reloadScene"));
    // No frame runs before the next check: the old call must stop counting as pending at the
    // switch itself, not when its time comes.
    object.setActive(true);
    EXPECT_FALSE(delayer.isInvoking("reloadScene"));
}

}  // namespace
}  // namespace bd
