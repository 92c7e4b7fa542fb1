/*
 * Ties a component to its object and world: activation hooks, timed routines and delayed calls by
 * name. The component keeps only its own flags; routines and delayed calls live in the world,
 * which is passed this component as their owner. Named calls are looked up in operationTable(),
 * and an unknown name is logged rather than thrown.
 */
#include "platform/core/component.h"

#include <string>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"

namespace bd {

namespace detail {
// Has to point at the owner before a component is constructed: the constructor takes object_ from
// it, and the accessors use object_ unchecked.
thread_local SceneObject* constructingFor = nullptr;
}

Component::Component() : object_(detail::constructingFor) {}

Transform& Component::transform() const { return object_->transform(); }
World& Component::world() const { return object_->world(); }

bool Component::isActiveAndEnabled() const { return enabled_ && created_ && object_->activeInHierarchy(); }

// Before creation or under an inactive object only the flag changes, and no hook runs. Otherwise
// activeNotified_ keeps the hooks paired, so neither runs twice in a row from here.
void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!created_ || !object_->activeInHierarchy()) return;
    if (enabled && !activeNotified_) {
        // Recorded before the hook runs, so a hook that calls setEnabled() again meets the new
        // state.
        setActiveNotified(true);
        onActivated();
    } else if (!enabled && activeNotified_) {
        setActiveNotified(false);
        onDeactivated();
    }
}

void Component::passListsFollow(bool active) {
    if (active)
        world().componentActivated(*this);
    else
        world().componentDeactivated(*this);
}

void Component::dropCallsOfEarlierActivations() { world().delayedCalls().cancelEarlierActivations(*this); }

// The empty default, with which every lookup by name fails; static, so the returned reference
// stays valid.
const OperationTable& Component::operationTable() const {
    static constexpr OperationTable none{};
    return none;
}

RoutineHandle Component::startRoutine(Routine routine) {
    // A routine cannot start on an object that is not active (it would end at once anyway).
    if (!object_->activeInHierarchy()) {
        Log::error("cannot start a timed routine on inactive object '" + object_->name() + "'");
        return {};
    }
    return world().routines().start(this, std::move(routine), world().time());
}

RoutineHandle Component::startRoutine(std::string_view name) {
    // Goes through the other overload, so the check for an inactive object applies here too.
    if (const NamedRoutine* routine = operationTable().routine(name)) return startRoutine(routine->make(*this));
    Log::error("'" + object_->name() + "' has no timed routine named '" + std::string(name) + "'");
    return {};
}

void Component::stopRoutine(RoutineHandle handle) { world().routines().stop(handle); }
void Component::stopAllRoutines() { world().routines().stopAllOf(*this); }
bool Component::isRunning(RoutineHandle handle) const { return world().routines().isRunning(handle); }

void Component::invoke(std::string_view name, double delaySeconds) {
    if (const NamedOperation* operation = operationTable().operation(name)) {
        // The due time is absolute: a delay of 2 at time 12.5 falls due at 14.5. Unlike
        // startRoutine, this does not check that the object is active.
        world().delayedCalls().schedule(*this, *operation, world().time().time + delaySeconds);
        return;
    }
    Log::error("'" + object_->name() + "' has no operation named '" + std::string(name) + "'");
}

void Component::cancelInvoke(std::string_view name) { world().delayedCalls().cancel(*this, name); }
bool Component::isInvoking(std::string_view name) const { return world().delayedCalls().pending(*this, name); }

}  // namespace bd
