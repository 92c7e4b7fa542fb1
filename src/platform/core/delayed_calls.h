#pragma once
// Delayed calls: a component's named operation, run in the routine phase of the first frame
// whose game clock has reached the due time. A call belongs to the activation of its component
// that asked for it: it outlives the component being switched off, but not its being switched
// on again (a pooled copy handed out anew carries nothing of its last use). Destroying the
// component drops them too.
//
// The calls live in a pool (object pool) with a free list; a queue ordered by due time says
// which are due, and each owner links its own calls, so asking about, cancelling or dropping
// one owner's calls costs what that owner has, and nothing for an owner with none.
#include <cstdint>
#include <string_view>
#include <vector>

namespace bd {

class Component;
struct NamedOperation;

class DelayedCalls {
public:
    void schedule(Component& owner, const NamedOperation& operation, double dueTime);
    void cancel(Component& owner, std::string_view name);
    void cancelAllOf(Component& owner);
    // Drops the calls its owner asked for before its latest activation.
    void cancelEarlierActivations(Component& owner);
    bool pending(const Component& owner, std::string_view name) const;
    void runDue(double now);
    // Calls waiting for their time (not those of a run under way).
    std::size_t size() const { return waiting_; }

private:
    struct Call {
        Component* owner = nullptr;  // null while the slot is free
        const NamedOperation* operation = nullptr;
        std::uint64_t order = 0;
        std::uint32_t nextOfOwner = 0;
        std::uint32_t activation = 0;  // the owner's activation it belongs to
        bool taken = false;            // out of the queue for the run under way
    };
    struct Due {
        double dueTime;
        std::uint64_t order;
        std::uint32_t slot;
    };
    static bool later(const Due& a, const Due& b);
    void release(std::uint32_t slot);
    bool current(const Due& due) const;

    std::vector<Call> calls_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<Due> queue_;  // a heap, earliest first; entries of cancelled calls linger
    std::vector<Due> running_;
    std::size_t waiting_ = 0;
    std::uint64_t nextOrder_ = 0;
    bool runningNow_ = false;
};

}  // namespace bd
