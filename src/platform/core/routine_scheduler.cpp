/*
 * Keeps started coroutines in a list sorted by id and resumes each one when its clock or frame
 * comes up. A routine's body may itself start or stop routines, so ending one only marks its
 * entry; marked entries are erased once no resume is under way, which resuming_ tracks as a
 * nesting depth. The running count and the owner's own count drop at the marking, not at the
 * erasing.
 */
#include "platform/core/routine_scheduler.h"

#include <algorithm>

#include "platform/core/component.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"

namespace bd {
namespace {
// Accumulated frame times drift by a few ulps; a wait of exactly one frame must still end
// in the next frame.
constexpr double clockSlack = 1e-6;
}  // namespace

RoutineHandle RoutineScheduler::start(Component* owner, Routine routine, const Time& time) {
    if (!routine.valid()) return {};
    auto entry = std::make_unique<Entry>(Entry{nextId_++, owner, std::move(routine)});
    Entry& e = *entry;
    const RoutineHandle handle{e.id};
    // The entry sits in its own allocation, so e stays good when the body below starts more
    // routines and the vector grows.
    entries_.push_back(std::move(entry));
    ++running_;
    if (owner) ++owner->routineCount_;
    ++resuming_;
    const bool alive = advance(e, time);
    --resuming_;
    if (!alive) retire(e);
    if (resuming_ == 0) compact();
    // The routine may have ended already; its handle then simply names nothing that runs.
    return handle;
}

bool RoutineScheduler::advance(Entry& e, const Time& time) {
    const WaitRequest wait = e.routine.resume();
    if (e.routine.done()) {
        // An exception ends only its own routine: it is logged here and does not reach the caller.
        if (auto error = e.routine.error()) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& ex) {
                Log::error(std::string("a timed routine of '") + (e.owner ? e.owner->sceneObject().name() : "?") +
                           "' failed: " + ex.what());
            } catch (...) {
                Log::error("a timed routine failed");
            }
        }
        return false;
    }
    // A body that suspended without leaving a wait request is treated as waiting for the next
    // frame.
    e.waitKind = wait.kind == WaitKind::none ? WaitKind::nextFrame : wait.kind;
    switch (e.waitKind) {
        case WaitKind::gameSeconds: e.resumeAt = time.time + wait.seconds; break;
        case WaitKind::realSeconds: e.resumeAt = time.unscaledTime + wait.seconds; break;
        default: e.resumeFrame = time.frameCount + 1; break;
    }
    return true;
}

void RoutineScheduler::retire(Entry& e) {
    // A routine can be stopped from within its own body and then end; the counts must drop only
    // once.
    if (e.stopped) return;
    e.stopped = true;
    --running_;
    if (e.owner) --e.owner->routineCount_;
}

RoutineScheduler::Entry* RoutineScheduler::find(RoutineHandle handle) const {
    if (!handle) return nullptr;
    // Binary search works because ids only grow, entries are appended, and erasing keeps their
    // order. A stopped entry can still be found until the next compact.
    const auto it = std::lower_bound(entries_.begin(), entries_.end(), handle.id,
                                     [](const auto& e, std::uint64_t id) { return e->id < id; });
    return it != entries_.end() && (*it)->id == handle.id ? it->get() : nullptr;
}

void RoutineScheduler::stop(RoutineHandle handle) {
    if (Entry* e = find(handle)) retire(*e);
    if (resuming_ == 0) compact();
}

void RoutineScheduler::stopAllOf(Component& owner) {
    if (owner.routineCount_ == 0) return;
    for (auto& e : entries_)
        if (e->owner == &owner) retire(*e);
    if (resuming_ == 0) compact();
}

bool RoutineScheduler::isRunning(RoutineHandle handle) const {
    const Entry* e = find(handle);
    return e && !e->stopped;
}

void RoutineScheduler::resumeDue(const Time& time) {
    ++resuming_;
    // Routines started while this runs have already run to their first wait.
    const std::size_t count = entries_.size();
    // Indexes below count stay put, as nothing is erased while resuming_ is above zero.
    for (std::size_t i = 0; i < count; ++i) {
        Entry& e = *entries_[i];
        if (e.stopped) continue;
        bool due = false;
        switch (e.waitKind) {
            // A half-second wait begun at time 2.0 has resumeAt 2.5 and is due from about 2.499999
            // on.
            case WaitKind::gameSeconds: due = time.time + clockSlack >= e.resumeAt; break;
            case WaitKind::realSeconds: due = time.unscaledTime + clockSlack >= e.resumeAt; break;
            default: due = time.frameCount >= e.resumeFrame; break;
        }
        if (due && !advance(e, time)) retire(e);
    }
    --resuming_;
    if (resuming_ == 0) compact();
}

void RoutineScheduler::compact() {
    // running_ counts the entries not stopped, so equal numbers mean there is nothing to erase.
    // Callers check resuming_ first, because erasing destroys the coroutine, which must not be
    // executing.
    if (running_ == entries_.size()) return;
    std::erase_if(entries_, [](const auto& e) { return e->stopped; });
}

}  // namespace bd
