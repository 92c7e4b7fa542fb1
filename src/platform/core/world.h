#pragma once
// The world: every scene object, the scenes and their loading, the clocks, the random
// generator, timed routines, delayed calls and the engine's facilities (a service locator).
// The frame loop drives it phase by phase.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/delayed_calls.h"
#include "platform/core/frame_events.h"
#include "platform/core/name_table.h"
#include "platform/core/notification.h"
#include "platform/core/object_template.h"
#include "platform/core/pass_list.h"
#include "platform/core/random.h"
#include "platform/core/routine_scheduler.h"
#include "platform/core/scene_object.h"
#include "platform/core/scene_registry.h"
#include "platform/core/teardown_sweep.h"
#include "platform/core/time.h"

namespace bd {

class World {
public:
    explicit World(std::uint64_t seed = 1);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world of the running game, for class-wide operations that have no object at hand.
    static World* current();

    // --- objects
    SceneObject& createObject(std::string_view name, SceneObject* parent = nullptr);
    SceneObject& instantiate(const ObjectTemplate& objectTemplate, SceneObject* parent = nullptr);
    // Deferred to the end of the frame's late phase.
    void destroy(SceneObject& object);
    // find, findComponent and forEachObject walk every object: for tests and loading, never
    // for a frame.
    SceneObject* find(std::string_view name) const;  // active objects only
    SceneObject* findIncludingInactive(std::string_view name) const;
    template <class T>
    T* findComponent(bool includeInactive = false) const {
        for (const auto& o : objects_)
            if (o && !o->destroyed_ && (includeInactive || o->activeInHierarchy()))
                if (auto* c = o->getComponent<T>()) return c;
        return nullptr;
    }
    template <class F>
    void forEachObject(F&& f) const {
        for (const auto& o : objects_)
            if (o && !o->destroyed_) f(*o);
    }
    std::size_t objectCount() const { return liveObjects_; }

    // Objects created between begin and end come to life (created and activated hooks) at the
    // outermost end, so builders can wire references first.
    void beginBuild() { ++buildDepth_; }
    void endBuild();

    // --- scenes
    SceneRegistry& scenes() { return scenes_; }
    void loadScene(const std::string& name);  // carried out at the start of the next frame
    bool loadPending() const { return !pendingLoad_.empty(); }
    bool carryOutPendingLoad();
    const std::string& sceneName() const { return sceneName_; }
    // While a scene is torn down (or the world goes), a facility may only mark what leaves it
    // and ask to be swept once, when the last hook has run and before the memory goes.
    bool tearingDown() const { return tearingDown_; }
    void sweepAfterTeardown(TeardownSweep& facility);
    int loadCount() const { return loadCount_; }
    // Raised after a scene's objects are created and activated; the argument is its name.
    Notification<const std::string&> sceneLoaded;

    // --- clocks, randomness, trace
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }
    FrameEvents& events() { return events_; }
    RoutineScheduler& routines() { return routines_; }
    DelayedCalls& delayedCalls() { return delayedCalls_; }
    NameTable& names() { return names_; }

    // --- frame phases, in the order the frame loop calls them
    void beginFrame(float unscaledDeltaTime);
    // "Before the first frame" for every live component not yet started.
    void runStarts();
    void runFixedStep();
    void runStartAndUpdate();
    void runRoutinesAndDelayedCalls();
    void runLateUpdate();
    void runDestroys();
    void runImmediateGui();
    void endFrame();

    // A component whose every-frame hook, for a while, only adds the frame time to a clock of
    // its own and compares it with `until` sleeps out of the update pass: the world adds the
    // time for it, in the frames the pass would have called it, and lists it again in the
    // frame the sum would pass `until`, before that frame's pass, which then calls the hook
    // (which adds that frame's time itself). Thousands of pieces in flight wait so for nothing
    // but the end of their flight. Switching the component off ends the sleep.
    void sleepUpdatesWhile(Component& component, float& clock, float until);
    bool sleeping(const Component& component) const { return component.sleepSlot_ != Component::notListed; }

    // How many hooks each pass called.
    struct HookCalls {
        std::uint64_t starts = 0, fixedUpdates = 0, updates = 0, lateUpdates = 0, immediateGuis = 0;
        HookCalls& operator+=(const HookCalls& more) {
            starts += more.starts;
            fixedUpdates += more.fixedUpdates;
            updates += more.updates;
            lateUpdates += more.lateUpdates;
            immediateGuis += more.immediateGuis;
            return *this;
        }
    };
    const HookCalls& hookCallsLastFrame() const { return hookCallsLastFrame_; }
    const HookCalls& hookCallsInAllFrames() const { return hookCallsTotal_; }

    // --- facilities
    // Looked up by every renderer, collider and body switched on: each facility type has a
    // slot of its own, so a lookup is an index, not a hash of the type's name.
    template <class T>
    void provide(T* service) {
        const std::size_t slot = serviceSlot<T>();
        if (slot >= services_.size()) services_.resize(slot + 1, nullptr);
        services_[slot] = service;
    }
    template <class T>
    T* service() const {
        const std::size_t slot = serviceSlot<T>();
        return slot < services_.size() ? static_cast<T*>(services_[slot]) : nullptr;
    }

private:
    friend class SceneObject;
    friend class Component;

    static std::size_t nextServiceSlot();
    template <class T>
    static std::size_t serviceSlot() {
        static const std::size_t slot = nextServiceSlot();
        return slot;
    }

    // The components that are active and enabled, in creation order, one list per pass and
    // only for the classes that have its hook: the passes walk these, not the thousands of
    // pooled copies that sleep. Until it starts, a component waits in the start list instead.
    void componentActivated(Component& component);
    void componentDeactivated(Component& component);
    void listForHooks(Component& component);
    std::uint64_t runPass(PassList& list, void (Component::*hook)());
    void wakeSleepers();
    void stopSleeping(Component& component);
    void startSleeping(Component& component);

    SceneObject& adopt(std::unique_ptr<SceneObject> object, SceneObject* parent);
    void registerComponent(Component& component);
    void destroyNow(SceneObject& object);
    void compact();
    void destroyAll();
    // Destroys every root (and its subtree) but the survivors, if they stay: the same hooks in
    // the same order as one destroy after another, then the facilities' sweeps, then the
    // memory of all of them in one pass.
    void tearDown(bool survivorsStay);

    NameTable names_;  // before the objects, which point into it
    std::vector<std::unique_ptr<SceneObject>> objects_;
    PassList starts_{Component::startSlot};
    PassList fixedUpdates_{Component::fixedUpdateSlot};
    PassList updates_{Component::updateSlot};
    PassList lateUpdates_{Component::lateUpdateSlot};
    PassList immediateGuis_{Component::immediateGuiSlot};
    // A sleeper keeps its clock here, with the others' (dense, added four at a time), and
    // writes it back when it wakes or is switched off; one switched on but not started yet
    // waits aside until the start pass lists it.
    struct Sleeper {
        float clock;
        float until;
        float* home;
        Component* component;
    };
    std::vector<float> sleepClocks_, sleepUntils_;  // in no order: a woken one is sorted into its pass's order
    std::vector<Sleeper> sleepers_;                 // home and component; clock and until are above
    std::vector<Sleeper> sleepersToStart_;          // few: those switched on since the last start pass
    void listSleeper(const Sleeper& sleeper);
    std::vector<Component*> woken_;
    HookCalls hookCalls_, hookCallsLastFrame_, hookCallsTotal_;
    std::uint64_t nextSerial_ = 1;
    std::vector<std::unique_ptr<SceneObject>> graveyard_;
    std::vector<SceneObject*> destroyQueue_;
    std::vector<SceneObject*> subtreeScratch_;
    std::vector<SceneObject*> pendingAwake_;
    std::vector<TeardownSweep*> sweeps_;
    std::size_t liveObjects_ = 0;
    int buildDepth_ = 0;
    bool tearingDown_ = false;

    SceneRegistry scenes_;
    std::string pendingLoad_;
    std::string sceneName_;
    int loadCount_ = 0;

    Time time_;
    Random random_;
    FrameEvents events_;
    RoutineScheduler routines_;
    DelayedCalls delayedCalls_;
    std::vector<void*> services_;  // by serviceSlot<T>()
    World* previousCurrent_;
};

}  // namespace bd
