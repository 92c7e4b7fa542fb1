/*
 * Pins down which component hooks run, and in what order, as objects are switched on and off,
 * moved, built and run through frames. Recording components and the tests share one log: a test
 * acts, then take() hands over the hooks of that step alone and empties the log for the next.
 * Objects made between beginBuild() and endBuild() hold their hooks back until the end of the
 * build, while components added to a live object get theirs at once. The parameterised part
 * repeats the rules for a component that has no activation hook.
 */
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

class CoreActivation : public ::testing::Test {
protected:
    // Returns the log since the last call.
    Calls take() { return std::exchange(log, {}); }

    // Declared before world so that it is destroyed after it: the components write to this log and
    // go when the world does.
    Calls log;
    World world;
};

TEST_F(CoreActivation, OwnFlagAndActiveInHierarchyDiffer) {
    SceneObject& parent = world.createObject("parent");
    SceneObject& child = world.createObject("child", &parent);
    parent.setActive(false);
    // The parent's switch leaves the child's own flag alone; only the combined answer changes.
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());

    // Now the child's own flag is off, so the parent coming back is not enough.
    child.setActive(false);
    parent.setActive(true);
    EXPECT_FALSE(child.activeInHierarchy());
    child.setActive(true);
    EXPECT_TRUE(child.activeInHierarchy());

    // Moving under an inactive parent switches it off, moving out switches it back on.
    SceneObject& inactive = world.createObject("inactive");
    inactive.setActive(false);
    // The child's own flag stays on through both moves, so the parent alone decides.
    child.setParent(&inactive);
    EXPECT_FALSE(child.activeInHierarchy());
    child.setParent(nullptr);
    EXPECT_TRUE(child.activeInHierarchy());
}

// A class without an activation hook of its own is switched on without a call; one that
// inherits its hook from a base between it and Component still gets it.
class Silent : public Component {};
// Adds nothing of its own, so its hook can only be found through the base.
class InheritsItsHook : public RecordingComponent {
public:
    using RecordingComponent::RecordingComponent;
};
// Checked at compile time, because whether a class has the hook is worked out from its type and
// not from an object.
static_assert(!Component::ownsActivated<Silent>());
static_assert(Component::ownsActivated<InheritsItsHook>());

TEST_F(CoreActivation, ActivationsAreCountedWithOrWithoutAHookOfTheirOwn) {
    SceneObject& object = world.createObject("object");
    Component& silent = object.addComponent<Silent>();
    Component& inherits = object.addComponent<InheritsItsHook>(log, "inherits");
    // Drops the hooks that ran on adding; that first activation still counts below.
    take();
    for (int round = 1; round <= 3; ++round) {
        object.setActive(false);
        object.setActive(true);
        EXPECT_EQ(take(), (Calls{"inherits.deactivated", "inherits.activated"}));
    }
    // One activation when added to the live object and three from the rounds make 4, the same with
    // a hook as without.
    EXPECT_EQ(silent.activations(), 4u);
    EXPECT_EQ(inherits.activations(), 4u);
    EXPECT_TRUE(silent.isActiveAndEnabled());
}

TEST_F(CoreActivation, HooksThroughAParentRunParentFirstAndSkipChildrenSwitchedOff) {
    SceneObject& parent = world.createObject("parent");
    SceneObject& child = world.createObject("child", &parent);
    SceneObject& grandchild = world.createObject("grandchild", &child);
    SceneObject& sleeper = world.createObject("sleeper", &parent);
    parent.addComponent<RecordingComponent>(log, "p");
    child.addComponent<RecordingComponent>(log, "c");
    grandchild.addComponent<RecordingComponent>(log, "g");
    sleeper.addComponent<RecordingComponent>(log, "s");
    // Switched off by its own flag, so the parent's switches below must pass it over in both
    // directions.
    sleeper.setActive(false);
    take();

    parent.setActive(false);
    EXPECT_EQ(take(), (Calls{"p.deactivated", "c.deactivated", "g.deactivated"}));
    parent.setActive(true);
    EXPECT_EQ(take(), (Calls{"p.activated", "c.activated", "g.activated"}));
    sleeper.setActive(true);
    // Only activated: it was created when it was added to the live object, and that happens once.
    EXPECT_EQ(take(), (Calls{"s.activated"}));
}

TEST_F(CoreActivation, ObjectBuiltInactiveGetsNoHooksUntilActivatedAndIsCreatedOnce) {
    // Without the build bracket the components would be created and activated as they are added,
    // before the object is switched off.
    world.beginBuild();
    SceneObject& object = world.createObject("copy");
    object.addComponent<RecordingComponent>(log, "a");
    object.addComponent<RecordingComponent>(log, "b");
    object.setActive(false);
    world.endBuild();
    test::runFrame(world);
    EXPECT_EQ(take(), Calls{});

    object.setActive(true);
    // Each component is created just before its own activation; the list is not created as a whole
    // first.
    EXPECT_EQ(take(), (Calls{"a.created", "a.activated", "b.created", "b.activated"}));
    object.setActive(false);
    object.setActive(true);
    EXPECT_EQ(take(), (Calls{"a.deactivated", "b.deactivated", "a.activated", "b.activated"}));
}

TEST_F(CoreActivation, ComponentAddedToALiveObjectIsCreatedAndActivatedAtOnce) {
    SceneObject& object = world.createObject("live");
    object.addComponent<RecordingComponent>(log, "a");
    EXPECT_EQ(take(), (Calls{"a.created", "a.activated"}));
}

TEST_F(CoreActivation, DeactivatedOnlyAfterActivated) {
    world.beginBuild();
    SceneObject& object = world.createObject("object");
    auto& component = object.addComponent<RecordingComponent>(log, "a");
    // Disabled while still being built, so it has not been activated when the build ends.
    component.setEnabled(false);
    world.endBuild();
    // The object is active, so the component is created although it is disabled; only the
    // activation waits for setEnabled(true).
    EXPECT_EQ(take(), (Calls{"a.created"}));

    object.setActive(false);
    object.setActive(true);
    // The object's switches say nothing to a disabled component: it was never activated, so there
    // is nothing to undo.
    EXPECT_EQ(take(), Calls{});
    component.setEnabled(true);
    component.setEnabled(false);
    EXPECT_EQ(take(), (Calls{"a.activated", "a.deactivated"}));
    object.setActive(false);
    component.setEnabled(true);  // the object is off: nothing until it is back
    EXPECT_EQ(take(), Calls{});
    // The enabled flag set while the object was off is remembered and takes effect now.
    object.setActive(true);
    EXPECT_EQ(take(), (Calls{"a.activated"}));
}

TEST_F(CoreActivation, AHookSwitchingItsObjectOffStopsTheRestOfTheActivation) {
    world.beginBuild();
    SceneObject& object = world.createObject("object");
    auto& first = object.addComponent<RecordingComponent>(log, "a");
    object.addComponent<RecordingComponent>(log, "b");
    // Runs from inside a's own hook, in the middle of endBuild() going through the components. The
    // walk has to notice that the object went off and leave b alone: b is not even created, so its
    // first hooks wait for a later activation.
    first.react = [&](std::string_view hook) {
        if (hook == "activated") object.setActive(false);
    };
    world.endBuild();
    // b was never activated, so it is not deactivated either.
    EXPECT_EQ(take(), (Calls{"a.created", "a.activated", "a.deactivated"}));
}

TEST_F(CoreActivation, StartOnceBeforeTheFirstUpdateAndPerFrameHooksOnlyWhileActiveAndEnabled) {
    world.beginBuild();
    SceneObject& object = world.createObject("object");
    auto& component = object.addComponent<RecordingComponent>(log, "a");
    object.setActive(false);
    world.endBuild();
    test::runFrame(world);
    EXPECT_EQ(take(), Calls{});

    object.setActive(true);
    take();
    test::runFrames(world, 2);
    // Start comes once, in the first of the two frames and ahead of that frame's update.
    EXPECT_EQ(take(), (Calls{"a.start", "a.update", "a.late", "a.update", "a.late"}));

    component.setEnabled(false);
    take();
    test::runFrame(world);
    EXPECT_EQ(take(), Calls{});
    // The other half of the condition: the component is enabled again, but its object is off.
    component.setEnabled(true);
    object.setActive(false);
    take();
    test::runFrame(world);
    EXPECT_EQ(take(), Calls{});
    object.setActive(true);
    take();
    test::runFrame(world);
    // No second start: switching off and on again does not make the component new.
    EXPECT_EQ(take(), (Calls{"a.update", "a.late"}));
}

TEST_F(CoreActivation, DisabledComponentStartsWhenFirstEnabled) {
    SceneObject& object = world.createObject("object");
    auto& component = object.addComponent<RecordingComponent>(log, "a");
    // It was created and activated on adding, but no frame has run yet, so it has not started.
    component.setEnabled(false);
    take();
    test::runFrame(world);
    EXPECT_EQ(take(), Calls{});
    EXPECT_FALSE(component.started());
    component.setEnabled(true);
    take();
    // Start was put off, not lost: it comes in the first frame that finds the component enabled.
    test::runFrame(world);
    EXPECT_EQ(take(), (Calls{"a.start", "a.update", "a.late"}));
}

// A copy like the pool's: no activation hook and no per-frame hook, only a deactivation hook
// and a delayed call. Once created and started, switching it on runs no hook at all; the rules
// must hold the same whatever surrounds it.
class Hookless : public Component {
public:
    explicit Hookless(std::vector<std::string>& log) : log_(log) {}
    void onDeactivated() override { log_.push_back("copy.deactivated"); }
    // Maps the name given to invoke() to the member function. Both arrays are static because the
    // table is returned by reference and has to outlive the call.
    const OperationTable& operationTable() const override {
        static constexpr NamedOperation operations[] = {operation<&Hookless::ping>("ping")};
        static constexpr OperationTable table{operations, {}};
        return table;
    }

private:
    void ping() { log_.push_back("copy.ping"); }
    std::vector<std::string>& log_;
};
// Keeps the cases below honest: if the class gained an activation or per-frame hook, they would no
// longer cover the switch that runs none. The deactivation hook does not count here.
static_assert(!Component::ownsActivated<Hookless>() && Component::hooksOf<Hookless>() == 0);

// One way to change the surroundings of a switched-off copy, with what switching it on must then
// do.
struct HooklessCase {
    const char* name;
    // Done while the copy is off, before it is switched on again.
    std::function<void(World&, SceneObject& copy, Calls& log)> arrange;
    // Only what the switch itself logs; whatever arrange causes is taken out of the log before.
    Calls hooksOfTheSwitch;
    bool switchedOn;   // its components were switched on (counted, earlier calls dropped)
    bool activeAfter;  // and it stayed on
};

class CoreActivationHookless : public CoreActivation, public ::testing::WithParamInterface<HooklessCase> {};

TEST_P(CoreActivationHookless, SwitchingOnKeepsEveryRule) {
    const HooklessCase& c = GetParam();
    SceneObject& copy = world.createObject("copy");
    Hookless& first = copy.addComponent<Hookless>(log);
    Hookless& second = copy.addComponent<Hookless>(log);
    for (int round = 0; round < 2; ++round) {  // created, started, and used once before
        copy.setActive(false);
        copy.setActive(true);
        test::runFrame(world);
    }
    // Three frames' worth of delay, well inside the ten frames run at the end, so a call that was
    // wrongly kept would show up.
    first.invoke("ping", 0.05);  // belongs to this use: gone once the copy is switched on again
    // The second component stands for the disabled case: it must gain neither an activation nor a
    // count from the switch.
    second.setEnabled(false);
    copy.setActive(false);
    // Read after the copy went off, so that the switch under test is all that can change the
    // counts.
    const std::uint32_t firstBefore = first.activations(), secondBefore = second.activations();
    c.arrange(world, copy, log);
    take();

    copy.setActive(true);
    EXPECT_EQ(take(), c.hooksOfTheSwitch);
    // Under an inactive parent the copy's own flag is on, yet it is not active in the hierarchy.
    EXPECT_EQ(copy.activeInHierarchy(), c.activeAfter);
    EXPECT_EQ(first.isActiveAndEnabled(), c.activeAfter);
    // The count follows the switching on, not the final state: a copy switched off again by its
    // child was still activated once.
    EXPECT_EQ(first.activations(), firstBefore + (c.switchedOn ? 1u : 0u));
    EXPECT_FALSE(second.isActiveAndEnabled());  // disabled stays off, uncounted
    EXPECT_EQ(second.activations(), secondBefore);
    test::runFrames(world, 10);
    const Calls later = take();
    // The pending ping is dropped only when the component is really activated anew. Under an
    // inactive parent that does not happen, so the old call is kept and runs once, even with the
    // object off.
    EXPECT_EQ(std::count(later.begin(), later.end(), "copy.ping"), c.switchedOn ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Core, CoreActivationHookless,
    ::testing::Values(
        HooklessCase{"alone", [](World&, SceneObject&, Calls&) {}, {}, true, true},
        HooklessCase{"underAnActiveParent",
                     [](World& world, SceneObject& copy, Calls&) { copy.setParent(&world.createObject("parent")); },
                     {},
                     true,
                     true},
        HooklessCase{"underAnInactiveParent",
                     [](World& world, SceneObject& copy, Calls&) {
                         SceneObject& parent = world.createObject("parent");
                         // Off before the copy moves in, so setting the copy's own flag later
                         // switches nothing on.
                         parent.setActive(false);
                         copy.setParent(&parent);
                     },
                     {},
                     false,
                     false},
        HooklessCase{"withAChild",
                     [](World& world, SceneObject& copy, Calls& log) {
                         // The child joins an inactive copy, so its creation waits too and shows
                         // up in the log of the switch.
                         world.createObject("child", &copy).addComponent<RecordingComponent>(log, "child");
                     },
                     {"child.created", "child.activated"},
                     true,
                     true},
        HooklessCase{"withAChildThatSwitchesItOffAgain",
                     [](World& world, SceneObject& copy, Calls& log) {
                         auto& child =
                             world.createObject("child", &copy).addComponent<RecordingComponent>(log, "child");
                         // The child's hook comes after the copy's components are on, so the copy
                         // counts as activated but ends up off. Going off runs parent first, and
                         // copy.deactivated appears once because the second component is disabled.
                         child.react = [&copy](std::string_view hook) {
                             if (hook == "activated") copy.setActive(false);
                         };
                     },
                     {"child.created", "child.activated", "copy.deactivated", "child.deactivated"},
                     true,
                     false},
        HooklessCase{"withAComponentAddedSince",
                     [](World&, SceneObject& copy, Calls& log) { copy.addComponent<RecordingComponent>(log, "added"); },
                     {"added.created", "added.activated"},
                     true,
                     true}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace bd
