/*
 * Checks when routines start, resume and end, using a component whose coroutines write into the
 * same log as its update hooks. The fixture owns the world, one object and its Stepper; tests
 * start routines directly or from `onUpdate`, run whole frames and then compare the log or the
 * recorded frame numbers. Starting a routine runs it to its first wait at once, and later steps
 * come between the update and late update hooks. Handles are kept to ask whether a routine still
 * runs and to stop it.
 */
#include "platform/core/routine.h"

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

using Calls = std::vector<std::string>;

class Stepper : public Component {
public:
    explicit Stepper(Calls& log) : log_(log) {}
    // Makes `steps` startable by its name. The other routines are not in the table, so tests start
    // them by calling the method and passing the result to startRoutine. The table is static,
    // which keeps the returned reference valid.
    const OperationTable& operationTable() const override {
        static constexpr NamedRoutine routines[] = {routine<&Stepper::steps>("steps")};
        static constexpr OperationTable table{{}, routines};
        return table;
    }

    Routine steps() {
        note("steps.begin");
        co_await NextFrame{};
        note("steps.1");
        co_await NextFrame{};
        note("steps.2");
    }
    // Takes the tag by value because the coroutine keeps its own copy of it across waits; a
    // reference to a temporary string would dangle after the first one.
    Routine forever(std::string tag) {
        for (;;) {
            note(tag);
            co_await NextFrame{};
        }
    }
    // Takes a pointer because the victim's handle may be filled in after this routine starts. It
    // is read one frame later.
    Routine stopAfterOneFrame(RoutineHandle* victim) {
        co_await NextFrame{};
        stopRoutine(*victim);
    }
    Routine stopsItself() {
        co_await NextFrame{};
        // Stopping does not cut off the code that is running: the next line is still executed and
        // sees the routine as stopped. The co_await after it is then never returned from.
        stopRoutine(selfRoutine);
        note(isRunning(selfRoutine) ? "self.running" : "self.stopped");
        co_await NextFrame{};
        note("self.resumedAgain");
    }
    Routine waitGame(double seconds) {
        // Runs as part of the start, before the wait, so it holds the frame in which the routine
        // was started.
        startFrame = world().time().frameCount;
        co_await WaitSeconds{seconds};
        resumeFrame = world().time().frameCount;
    }
    Routine waitReal(double seconds) {
        startFrame = world().time().frameCount;
        co_await WaitRealSeconds{seconds};
        resumeFrame = world().time().frameCount;
    }

    void update() override {
        note("update");
        // Called after the log entry, so whatever a test starts here is logged behind "update".
        if (onUpdate) onUpdate();
    }
    void lateUpdate() override { note("late"); }

    std::function<void()> onUpdate;
    RoutineHandle selfRoutine;
    int startFrame = -1;
    // Stays -1 until a wait has ended, which the wait test uses as its loop condition.
    int resumeFrame = -1;

private:
    void note(std::string text) { log_.push_back(std::move(text)); }
    Calls& log_;
};

class CoreRoutine : public ::testing::Test {
protected:
    // The log history is static and outlives a test, so errors from an earlier one would otherwise
    // be found by lastError.
    void SetUp() override { Log::clearHistory(); }

    // Runs one frame, marking it in the log.
    void frame() {
        // Read before the frame runs, yet it is the number the hooks of that frame see: the count
        // moves on after them.
        log.push_back("frame " + std::to_string(world.time().frameCount));
        test::runFrame(world);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // Looks only at entries from index `from` on. Tests pass an earlier log size to leave out what
    // was written before that moment.
    bool loggedAfter(std::size_t from, const std::string& entry) const {
        return std::find(log.begin() + static_cast<std::ptrdiff_t>(from), log.end(), entry) != log.end();
    }
    // Searches from the newest entry backwards and returns an empty text if there is no error.
    std::string lastError() const {
        for (auto it = Log::history().rbegin(); it != Log::history().rend(); ++it)
            if (it->error) return it->text;
        return {};
    }

    Calls log;
    World world;
    // These members are initialised in the order declared, so the log and the world must stay
    // above the object, and the object above its component.
    SceneObject& object = world.createObject("runner");
    Stepper& stepper = object.addComponent<Stepper>(log);
};

TEST_F(CoreRoutine, RunsToItsFirstWaitAtOnceThenOncePerFrameAfterTheUpdates) {
    RoutineHandle handle;
    stepper.onUpdate = [&] {
        // Starting in frame 0 shows that the routine phase of that same frame does not resume it:
        // "steps.1" comes in frame 1. It ends after "steps.2", so frame 3 has no routine entry.
        if (world.time().frameCount == 0) handle = stepper.startRoutine(stepper.steps());
    };
    frames(4);
    const Calls expected{"frame 0", "update", "steps.begin", "late",  //
                         "frame 1", "update", "steps.1",     "late",  //
                         "frame 2", "update", "steps.2",     "late",  //
                         "frame 3", "update", "late"};
    EXPECT_EQ(log, expected);
    EXPECT_FALSE(stepper.isRunning(handle));
}

TEST_F(CoreRoutine, StartsByName) {
    const RoutineHandle handle = stepper.startRoutine("steps");
    EXPECT_TRUE(handle);
    EXPECT_TRUE(stepper.isRunning(handle));
    EXPECT_EQ(log, (Calls{"steps.begin"}));
}

TEST_F(CoreRoutine, RefusesUnknownNamesAndInactiveObjects) {
    EXPECT_FALSE(stepper.startRoutine("jump"));
    EXPECT_NE(lastError().find("jump"), std::string::npos) << lastError();

    // Without this the error about "jump" would stay in the history next to the one expected
    // below.
    Log::clearHistory();
    object.setActive(false);
    EXPECT_FALSE(stepper.startRoutine("steps"));
    EXPECT_NE(lastError().find("runner"), std::string::npos) << lastError();
    EXPECT_TRUE(log.empty());
}

struct WaitCase {
    const char* name;
    bool realSeconds;
    double seconds;
    float timeScale;
    int frames;  // at 60 frames per second
};

class CoreRoutineWait : public CoreRoutine, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(CoreRoutineWait, ResumesInTheFirstFrameThatReachedTheWait) {
    const WaitCase& c = GetParam();
    world.time().timeScale = c.timeScale;
    stepper.onUpdate = [&] {
        // True in a single frame, so the wait is started once.
        if (world.time().frameCount == 2)
            stepper.startRoutine(c.realSeconds ? stepper.waitReal(c.seconds) : stepper.waitGame(c.seconds));
    };
    // The cap ends the loop if the routine never resumes; the longest expected wait is 120 frames.
    // In that case resumeFrame is still -1 and the difference below is -3, which fails.
    for (int i = 0; i < 400 && stepper.resumeFrame < 0; ++i) test::runFrame(world);
    EXPECT_EQ(stepper.startFrame, 2);
    EXPECT_EQ(stepper.resumeFrame - stepper.startFrame, c.frames);
}

// Game time advances by the time scale divided by 60 in a frame, so one second at half speed takes
// 120 frames and 0.05 seconds at full speed take 3. The real-time wait keeps to 60 at half speed.
INSTANTIATE_TEST_SUITE_P(Core, CoreRoutineWait,
                         ::testing::Values(WaitCase{"oneSecond", false, 1.0, 1.0f, 60},
                                           WaitCase{"oneSecondAtHalfSpeed", false, 1.0, 0.5f, 120},
                                           WaitCase{"oneSecondAtDoubleSpeed", false, 1.0, 2.0f, 30},
                                           WaitCase{"threeFrames", false, 0.05, 1.0f, 3},
                                           WaitCase{"realSecondIgnoresTimeScale", true, 1.0, 0.5f, 60}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(CoreRoutine, StopTakesEffectAtOnceEvenWithinTheRoutinePhase) {
    // The stopper is resumed first in frame 1 and stops the stepper before its turn.
    RoutineHandle victim;
    stepper.onUpdate = [&] {
        if (world.time().frameCount != 0) return;
        // The order matters: the stopper must be started first to be resumed first. The victim
        // logs once on starting, in frame 0, and is stopped before its second entry, hence the
        // count of 1.
        stepper.startRoutine(stepper.stopAfterOneFrame(&victim));
        victim = stepper.startRoutine(stepper.forever("victim"));
    };
    frames(4);
    EXPECT_EQ(std::count(log.begin(), log.end(), "victim"), 1);
    EXPECT_FALSE(stepper.isRunning(victim));
}

TEST_F(CoreRoutine, StoppingFinishedOrEmptyHandlesLeavesOthersRunning) {
    // A wait of zero seconds serves as a routine that is over after two frames, leaving a handle
    // to something finished.
    const RoutineHandle finished = stepper.startRoutine(stepper.waitGame(0.0));
    frames(2);
    ASSERT_FALSE(stepper.isRunning(finished));
    const RoutineHandle running = stepper.startRoutine(stepper.forever("alive"));

    stepper.stopRoutine(finished);
    stepper.stopRoutine(RoutineHandle{});
    stepper.stopRoutine(finished);
    EXPECT_FALSE(stepper.isRunning(RoutineHandle{}));
    const std::size_t mark = log.size();
    frames(2);
    EXPECT_TRUE(loggedAfter(mark, "alive"));
    EXPECT_TRUE(stepper.isRunning(running));

    stepper.stopRoutine(running);
    stepper.stopRoutine(running);
    const std::size_t afterStop = log.size();
    frames(2);
    EXPECT_FALSE(loggedAfter(afterStop, "alive"));
}

TEST_F(CoreRoutine, RoutineStoppingItselfIsNeverResumedAgain) {
    // The handle is stored after startRoutine returns. That is early enough, since the routine
    // waits a frame before it reads selfRoutine.
    stepper.selfRoutine = stepper.startRoutine(stepper.stopsItself());
    frames(4);
    EXPECT_TRUE(loggedAfter(0, "self.stopped"));
    EXPECT_FALSE(loggedAfter(0, "self.running"));
    EXPECT_FALSE(loggedAfter(0, "self.resumedAgain"));
    EXPECT_FALSE(stepper.isRunning(stepper.selfRoutine));
}

struct EndCase {
    const char* name;
    // `pause` switches something off and `resume` switches the same thing on again; `keepsRunning`
    // says whether both routines of the holder survive that.
    std::function<void(SceneObject& parent, SceneObject& holder, Stepper& first)> pause;
    std::function<void(SceneObject& parent, SceneObject& holder, Stepper& first)> resume;
    bool keepsRunning;
};

class CoreRoutineEnd : public CoreRoutine, public ::testing::WithParamInterface<EndCase> {};

TEST_P(CoreRoutineEnd, AllRoutinesOfAnObjectEndWhenItIsDeactivated) {
    const EndCase& c = GetParam();
    SceneObject& parent = world.createObject("parent");
    SceneObject& holder = world.createObject("holder", &parent);
    Stepper& first = holder.addComponent<Stepper>(log);
    Stepper& second = holder.addComponent<Stepper>(log);
    const RoutineHandle a = first.startRoutine(first.forever("first"));
    const RoutineHandle b = second.startRoutine(second.forever("second"));
    // Belongs to the separate "runner" object and must go on whatever happens to the holder.
    const RoutineHandle other = stepper.startRoutine(stepper.forever("other"));
    frame();

    c.pause(parent, holder, first);
    EXPECT_EQ(first.isRunning(a), c.keepsRunning);
    EXPECT_EQ(second.isRunning(b), c.keepsRunning);
    // Taken after the pause, so the entries from the start and from the first frame do not count.
    const std::size_t mark = log.size();
    frames(2);
    c.resume(parent, holder, first);
    frames(2);
    // Checked after the resume as well: routines that ended do not come back when the object is
    // active again. Disabling a component ends nothing, and its routine goes on logging while it
    // is disabled.
    EXPECT_EQ(loggedAfter(mark, "first"), c.keepsRunning);
    EXPECT_EQ(loggedAfter(mark, "second"), c.keepsRunning);
    EXPECT_TRUE(loggedAfter(mark, "other"));
    EXPECT_TRUE(stepper.isRunning(other));
}

INSTANTIATE_TEST_SUITE_P(
    Core, CoreRoutineEnd,
    ::testing::Values(EndCase{"ownObjectDeactivated",
                              [](SceneObject&, SceneObject& h, Stepper&) { h.setActive(false); },
                              [](SceneObject&, SceneObject& h, Stepper&) { h.setActive(true); }, false},
                      EndCase{"parentDeactivated", [](SceneObject& p, SceneObject&, Stepper&) { p.setActive(false); },
                              [](SceneObject& p, SceneObject&, Stepper&) { p.setActive(true); }, false},
                      EndCase{"componentDisabled", [](SceneObject&, SceneObject&, Stepper& s) { s.setEnabled(false); },
                              [](SceneObject&, SceneObject&, Stepper& s) { s.setEnabled(true); }, true}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace bd
