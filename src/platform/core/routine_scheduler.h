#pragma once
// Runs the started timed routines: each one waits for the next frame or for a number of
// seconds, and is resumed in the routine phase of the first frame that is past its wait.
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/core/routine.h"
#include "platform/core/time.h"

namespace bd {

class Component;

class RoutineScheduler {
public:
    RoutineHandle start(Component* owner, Routine routine, const Time& time);
    void stop(RoutineHandle handle);
    // Costs nothing for a component that runs no routine.
    void stopAllOf(Component& owner);
    bool isRunning(RoutineHandle handle) const;
    void resumeDue(const Time& time);
    std::size_t runningCount() const { return running_; }

private:
    struct Entry {
        std::uint64_t id;
        Component* owner;
        Routine routine;
        WaitKind waitKind = WaitKind::none;
        double resumeAt = 0.0;
        int resumeFrame = 0;
        bool stopped = false;
    };
    // Resumes one entry; returns false when it has ended.
    bool advance(Entry& entry, const Time& time);
    void retire(Entry& entry);
    Entry* find(RoutineHandle handle) const;
    void compact();

    // In start order, which is the order of the ids.
    std::vector<std::unique_ptr<Entry>> entries_;
    std::uint64_t nextId_ = 1;
    std::size_t running_ = 0;
    int resuming_ = 0;
};

}  // namespace bd
