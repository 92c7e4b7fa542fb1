// The per-frame passes: who is visited, in which order, and what a hook that switches
// components on and off during a pass does to the rest of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/world.h"
#include "recording_component.h"
#include "run_frame.h"

namespace bd {
namespace {

using Calls = std::vector<std::string>;
using test::RecordingComponent;

// Has no per-frame hook at all: no pass may call it.
class Inert : public Component {};
// Only the late hook.
class LateOnly : public Component {
public:
    void lateUpdate() override { ++lateCalls; }
    int lateCalls = 0;
};

TEST(CorePass, APassCallsOnlyTheLiveComponentsWhoseClassHasItsHook) {
    World world;
    // Sleeping pooled copies and components without per-frame hooks cost no call.
    world.beginBuild();
    for (int i = 0; i < 500; ++i) {
        SceneObject& copy = world.createObject("copy");
        copy.addComponent<LateOnly>();
        copy.setActive(false);
    }
    for (int i = 0; i < 300; ++i) world.createObject("static").addComponent<Inert>();
    auto& live = world.createObject("live").addComponent<LateOnly>();
    auto& disabled = world.createObject("disabled").addComponent<LateOnly>();
    disabled.setEnabled(false);
    world.endBuild();

    test::runFrame(world);
    EXPECT_EQ(world.hookCallsLastFrame().starts, 301u) << "each live component starts once";
    test::runFrames(world, 3);
    const World::HookCalls& calls = world.hookCallsLastFrame();
    EXPECT_EQ(calls.starts, 0u);
    EXPECT_EQ(calls.updates, 0u);
    EXPECT_EQ(calls.lateUpdates, 1u);
    EXPECT_EQ(live.lateCalls, 4);
    EXPECT_EQ(disabled.lateCalls, 0);
    EXPECT_EQ(world.hookCallsInAllFrames().lateUpdates, 4u);
    EXPECT_EQ(world.hookCallsInAllFrames().starts, 301u);
}

TEST(CorePass, HooksAreKnownFromTheClass) {
    EXPECT_EQ(Component::hooksOf<Inert>(), 0);
    EXPECT_EQ(Component::hooksOf<LateOnly>(), hook::lateUpdate);
    EXPECT_EQ(Component::hooksOf<RecordingComponent>(), hook::start | hook::update | hook::lateUpdate);
}

// Three started components a, b, c on their own objects, in creation order; in one frame,
// a hook of one of them acts on the others.
struct MidPassCase {
    const char* name;
    const char* actor;  // whose update acts
    std::function<void(World&, SceneObject& a, SceneObject& b, SceneObject& c)> act;
    Calls frame;  // what that frame logs
};

class CorePassMidway : public ::testing::TestWithParam<MidPassCase> {};

TEST_P(CorePassMidway, KeepsTheOrderAndSkipsOrDefersWhatChanged) {
    const MidPassCase& c = GetParam();
    Calls log;
    World world;
    SceneObject* objects[3];
    RecordingComponent* components[3];
    const char* tags[3] = {"a", "b", "c"};
    for (int i = 0; i < 3; ++i) {
        objects[i] = &world.createObject(tags[i]);
        components[i] = &objects[i]->addComponent<RecordingComponent>(log, tags[i]);
    }
    SceneObject& late = world.createObject("d");
    late.setActive(false);
    late.addComponent<RecordingComponent>(log, "d");
    test::runFrame(world);
    log.clear();

    bool acted = false;
    for (RecordingComponent* component : components) {
        if (component->tag() != c.actor) continue;
        component->react = [&](std::string_view hook) {
            if (hook != "update" || acted) return;
            acted = true;
            c.act(world, *objects[0], *objects[1], *objects[2]);
        };
    }
    test::runFrame(world);
    EXPECT_EQ(log, c.frame);
}

INSTANTIATE_TEST_SUITE_P(
    Core, CorePassMidway,
    ::testing::Values(
        MidPassCase{"laterOneSwitchedOffIsSkipped",
                    "a",
                    [](World&, SceneObject&, SceneObject&, SceneObject& c) { c.setActive(false); },
                    {"a.update", "c.deactivated", "b.update", "a.late", "b.late"}},
        MidPassCase{"laterOneSwitchedOffAndOnWaitsForTheNextPass",
                    "a",
                    [](World&, SceneObject&, SceneObject& b, SceneObject&) {
                        b.setActive(false);
                        b.setActive(true);
                    },
                    {"a.update", "b.deactivated", "b.activated", "c.update", "a.late", "b.late", "c.late"}},
        MidPassCase{"earlierOneSwitchedOffAndOnIsNotVisitedTwice",
                    "c",
                    [](World&, SceneObject& a, SceneObject&, SceneObject&) {
                        a.setActive(false);
                        a.setActive(true);
                    },
                    {"a.update", "b.update", "c.update", "a.deactivated", "a.activated", "a.late", "b.late", "c.late"}},
        MidPassCase{
            "newcomerStartsInTheNextFrame",
            "b",
            [](World& w, SceneObject&, SceneObject&, SceneObject&) { w.findIncludingInactive("d")->setActive(true); },
            {"a.update", "b.update", "d.created", "d.activated", "c.update", "a.late", "b.late", "c.late"}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(CorePass, ANewcomerOfAFrameStartsBeforeTheNextFramesUpdatesInCreationOrder) {
    Calls log;
    World world;
    SceneObject& first = world.createObject("first");
    first.setActive(false);
    first.addComponent<RecordingComponent>(log, "first");
    auto& trigger = world.createObject("trigger").addComponent<RecordingComponent>(log, "trigger");
    SceneObject& second = world.createObject("second");
    second.setActive(false);
    second.addComponent<RecordingComponent>(log, "second");
    test::runFrame(world);
    bool switched = false;
    trigger.react = [&](std::string_view hook) {
        if (hook != "late" || switched) return;
        switched = true;
        second.setActive(true);  // switched on in the other order
        first.setActive(true);
    };
    test::runFrame(world);
    log.clear();
    test::runFrame(world);
    EXPECT_EQ(log, (Calls{"first.start", "second.start", "first.update", "trigger.update", "second.update",
                          "first.late", "trigger.late", "second.late"}));
}

// Counts game time in its every-frame hook and does its work once the count passes `until`;
// the sleeper waits out of the pass until then.
class Countdown : public Component {
public:
    bool sleeps = false;
    float until = 0.5f;
    float clock = 0.0f;
    int calls = 0;
    std::vector<int> workFrames;  // frames whose hook got past the count
    void onActivated() override {
        clock = 0.0f;
        if (sleeps) world().sleepUpdatesWhile(*this, clock, until);
    }
    void update() override {
        ++calls;
        clock += world().time().deltaTime;
        if (clock <= until) return;
        workFrames.push_back(static_cast<int>(world().time().frameCount));
    }
};

struct SleepCase {
    const char* name;
    float until;
    std::vector<float> timeScales;    // one a frame, the last one for the rest
    int offFrame = -1, onFrame = -1;  // switched off (and on again) after that frame
    bool works = true;
};

class CorePassSleep : public ::testing::TestWithParam<SleepCase> {};

TEST_P(CorePassSleep, ASleeperWorksInTheSameFramesWithTheSameClockAsOneThatCounts) {
    const SleepCase& c = GetParam();
    World world;
    Countdown* countdowns[2];
    for (int i = 0; i < 2; ++i) {
        countdowns[i] = &world.createObject(i ? "sleeper" : "counter").addComponent<Countdown>();
        countdowns[i]->until = c.until;
        countdowns[i]->sleeps = i == 1;
        countdowns[i]->sceneObject().setActive(false);
        countdowns[i]->sceneObject().setActive(true);  // switched on again before it ever started
    }
    Countdown& counter = *countdowns[0];
    Countdown& sleeper = *countdowns[1];
    for (int frame = 0; frame < 90; ++frame) {
        world.time().timeScale = c.timeScales[std::min<std::size_t>(frame, c.timeScales.size() - 1)];
        test::runFrame(world);
        for (Countdown* countdown : countdowns) {
            if (frame == c.offFrame) countdown->sceneObject().setActive(false);
            if (frame == c.onFrame) countdown->sceneObject().setActive(true);
        }
        if (!world.sleeping(sleeper)) {
            EXPECT_EQ(sleeper.clock, counter.clock) << "frame " << frame;
        }
    }
    EXPECT_EQ(!counter.workFrames.empty(), c.works);
    EXPECT_EQ(sleeper.workFrames, counter.workFrames);
    EXPECT_EQ(sleeper.calls, static_cast<int>(sleeper.workFrames.size())) << "called only once the count is past";
    EXPECT_FALSE(world.sleeping(sleeper));
}

INSTANTIATE_TEST_SUITE_P(
    Core, CorePassSleep,
    ::testing::Values(SleepCase{"steadyTime", 0.5f, {1.0f}},
                      // Sums that round: a slow motion easing back, the count just past on one frame.
                      SleepCase{"changingTimeScale", 0.3f, {0.2f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 1.0f}},
                      SleepCase{"exactlyOnTheCount", 0.25f, {0.5f}},
                      SleepCase{"switchedOffAsleepAndOnAgain", 0.5f, {1.0f}, 10, 20},
                      SleepCase{"switchedOffAsleepForGood", 0.5f, {1.0f}, 10, -1, false},
                      SleepCase{"switchedOffAwakeAndOnAgain", 0.2f, {1.0f}, 40, 41}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace bd
