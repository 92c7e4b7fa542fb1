#pragma once
// Component: the behaviour attached to a scene object. Hooks run only while the object is
// active in the hierarchy; the per-frame ones also need the component enabled.
//
// References between components are plain pointers, wired by the templates, and they hold by
// these rules rather than by handles:
// - Nothing is destroyed during play: a pooled copy goes back by being switched off, and objects
//   are destroyed when their scene unloads, all of a scene together. A destroy asked for in a
//   frame is carried out at the end of its late phase, and the object stays in the world's
//   graveyard until then, so a pointer used within that frame still reaches a live object.
// - A component that subscribes to another's notification unsubscribes when it is switched off.
// - Routines end when their component is switched off, and a delayed call belongs to the
//   activation that asked for it: a copy switched on again carries nothing of its last use.
// - The one component that survives scene loads holds no pointer into a scene, and class-wide
//   instances (a SharedInstance) clear themselves when their object goes.
// A reference that must tell its target's reuse from its target keeps activations() beside it.
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "platform/core/block_pool.h"
#include "platform/core/operation_table.h"
#include "platform/core/routine.h"

namespace bd {

class SceneObject;
class Transform;
class World;
class Collider;
struct Collision;
class Collider2D;
struct Collision2D;

// The per-frame hooks a class may have; the passes list a component only for those it has.
// A class with none of them and no start of its own (most of a pooled copy's) needs no pass at
// all: it starts the moment it is first activated, and switching it costs no list.
namespace hook {
enum : std::uint8_t { fixedUpdate = 1, update = 2, lateUpdate = 4, immediateGui = 8, start = 16 };
}

class Component {
public:
    Component();
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    // Every component class takes its memory from the block pool; a delete brings the size of
    // the class it was made as.
    static void* operator new(std::size_t size) { return BlockPool::allocateShared(size); }
    static void operator delete(void* block, std::size_t size) noexcept { BlockPool::releaseShared(block, size); }

    SceneObject& sceneObject() const { return *object_; }
    Transform& transform() const;
    World& world() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool started() const { return started_; }

    // Hooks, in the order of a life: created, activated, before the first frame, then every
    // physics step / every frame / late; deactivated; destroyed.
    virtual void onCreated() {}
    virtual void onActivated() {}
    virtual void onDeactivated() {}
    virtual void start() {}
    virtual void update() {}
    virtual void fixedUpdate() {}
    virtual void lateUpdate() {}
    virtual void onImmediateGui() {}
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onCollisionEnter(const Collision& /*contact*/) {}
    virtual void onTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void onCollisionEnter2D(const Collision2D& /*contact*/) {}
    virtual void onBecameInvisible() {}
    virtual void onDestroyed() {}

    // Timed routines. A routine runs at once up to its first wait.
    RoutineHandle startRoutine(Routine routine);
    RoutineHandle startRoutine(std::string_view name);
    void stopRoutine(RoutineHandle handle);
    void stopAllRoutines();
    bool isRunning(RoutineHandle handle) const;

    // Delayed calls of the operations this class has named. A call still pending when the
    // component is switched on again is dropped: it belonged to its previous activation.
    void invoke(std::string_view name, double delaySeconds);
    void cancelInvoke(std::string_view name);
    bool isInvoking(std::string_view name) const;

    // Times switched on so far: with the pointer, the generation of a pooled copy's current use.
    std::uint32_t activations() const { return activations_; }

    // The names this class's delayed calls and routines go by: one table for the class.
    virtual const OperationTable& operationTable() const;

    // Which per-frame hooks class T overrides. A hook that cannot be named from here (a
    // private override) counts as overridden.
    template <class T>
    static constexpr std::uint8_t hooksOf();
    // Whether class T has an activation hook of its own: switching on one that has none is a
    // flag and a count (most of a pooled copy's components).
    template <class T>
    static constexpr bool ownsActivated();
    // Whether class T has a destroyed hook of its own: a scene torn down calls only those.
    template <class T>
    static constexpr bool ownsDestroyed();

private:
    friend class SceneObject;
    friend class World;
    friend class PassList;
    friend class RoutineScheduler;
    friend class DelayedCalls;

    static constexpr std::uint32_t notListed = static_cast<std::uint32_t>(-1);
    // Where the component sits in the world's pass lists: the start list, then one per hook.
    enum : std::size_t { startSlot, fixedUpdateSlot, updateSlot, lateUpdateSlot, immediateGuiSlot, slotCount };

    // Every switch of activeNotified_ goes through here, so the world's pass lists follow.
    void setActiveNotified(bool active) {
        if (active)
            countActivation();
        else
            activeNotified_ = false;
        if (!inNoPass()) passListsFollow(active);
    }
    // Started, with no per-frame hook: no pass list has it or ever will.
    bool inNoPass() const { return hooks_ == 0 && started_; }
    // Switched on, and the last activation's delayed calls dropped. On its own only for a
    // component inNoPass(); every other goes through setActiveNotified.
    void countActivation() {
        activeNotified_ = true;
        ++activations_;
        if (firstCall_ != notListed) dropCallsOfEarlierActivations();
    }
    void passListsFollow(bool active);
    void dropCallsOfEarlierActivations();

    SceneObject* object_;
    std::uint64_t serial_ = 0;  // creation order, the order of every pass
    std::uint32_t passSlots_[slotCount] = {notListed, notListed, notListed, notListed, notListed};
    // Only a component with routines or delayed calls pays for stopping or cancelling them.
    std::uint32_t routineCount_ = 0;
    std::uint32_t firstCall_ = notListed;  // its delayed calls, linked through the call pool
    std::uint32_t sleepSlot_ = notListed;  // its place among the world's sleepers, while out of the update pass
    std::uint32_t activations_ = 0;        // times switched on; a delayed call keeps the one it was asked in
    std::uint8_t hooks_ = 0;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool activeNotified_ = false;  // onActivated ran and onDeactivated has not
    bool ownsActivated_ = true;
    bool ownsDestroyed_ = true;
};

namespace detail {
template <class Hook>
constexpr bool ownHook(Hook) {
    return !std::is_same_v<Hook, void (Component::*)()>;
}
}  // namespace detail

template <class T>
constexpr std::uint8_t Component::hooksOf() {
    std::uint8_t hooks = 0;
    if constexpr (requires { &T::fixedUpdate; })
        hooks |= detail::ownHook(&T::fixedUpdate) ? hook::fixedUpdate : 0;
    else
        hooks |= hook::fixedUpdate;
    if constexpr (requires { &T::update; })
        hooks |= detail::ownHook(&T::update) ? hook::update : 0;
    else
        hooks |= hook::update;
    if constexpr (requires { &T::lateUpdate; })
        hooks |= detail::ownHook(&T::lateUpdate) ? hook::lateUpdate : 0;
    else
        hooks |= hook::lateUpdate;
    if constexpr (requires { &T::onImmediateGui; })
        hooks |= detail::ownHook(&T::onImmediateGui) ? hook::immediateGui : 0;
    else
        hooks |= hook::immediateGui;
    if constexpr (requires { &T::start; })
        hooks |= detail::ownHook(&T::start) ? hook::start : 0;
    else
        hooks |= hook::start;
    return hooks;
}

template <class T>
constexpr bool Component::ownsActivated() {
    if constexpr (requires { &T::onActivated; })
        return detail::ownHook(&T::onActivated);
    else
        return true;
}

template <class T>
constexpr bool Component::ownsDestroyed() {
    if constexpr (requires { &T::onDestroyed; })
        return detail::ownHook(&T::onDestroyed);
    else
        return true;
}

}  // namespace bd
