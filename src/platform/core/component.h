#pragma once
// Component: the behaviour attached to a scene object. Hooks run only while the object is
// active in the hierarchy; the per-frame ones also need the component enabled.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/routine.h"

namespace bd {

class SceneObject;
class Transform;
class World;
class Collider;
struct Collision;
class Collider2D;
struct Collision2D;

class Component {
public:
    Component();
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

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
    // The per-frame hooks a class leaves alone mark themselves the first time they run, so
    // the passes skip them from then on (most components of a scene have none of them).
    virtual void update() { emptyHooks_ |= emptyUpdate; }
    virtual void fixedUpdate() { emptyHooks_ |= emptyFixedUpdate; }
    virtual void lateUpdate() { emptyHooks_ |= emptyLateUpdate; }
    virtual void onImmediateGui() { emptyHooks_ |= emptyImmediateGui; }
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

    // Delayed calls of the operations this class has defined by name.
    void invoke(std::string_view name, double delaySeconds);
    void cancelInvoke(std::string_view name);
    bool isInvoking(std::string_view name) const;

protected:
    // Called from a class's constructor: the names its delayed calls and routines go by.
    void defineOperation(std::string name, std::function<void()> operation);
    void defineRoutine(std::string name, std::function<Routine()> make);

private:
    friend class SceneObject;
    friend class World;

    enum : std::uint8_t { emptyUpdate = 1, emptyFixedUpdate = 2, emptyLateUpdate = 4, emptyImmediateGui = 8 };

    SceneObject* object_;
    std::uint8_t emptyHooks_ = 0;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool activeNotified_ = false;  // onActivated ran and onDeactivated has not
    std::uint64_t serial_ = 0;     // creation order, the order of every pass
    std::size_t activeSlot_ = static_cast<std::size_t>(-1);

    // Every switch of activeNotified_ goes through here, so the world's active list follows.
    void setActiveNotified(bool active);
    std::size_t worldIndex_ = 0;
    std::vector<std::pair<std::string, std::function<void()>>> operations_;
    std::vector<std::pair<std::string, std::function<Routine()>>> routines_;
};

}  // namespace bd
