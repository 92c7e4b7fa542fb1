#pragma once
// Delayed calls: a component's named operation, run in the routine phase of the first frame
// whose game clock has reached the due time. They outlive deactivation; destroying the
// component drops them.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace bd {

class Component;

class DelayedCalls {
public:
    void schedule(Component* owner, std::string name, std::function<void()> operation, double dueTime);
    void cancel(const Component* owner, std::string_view name);
    void cancelAllOf(const Component* owner);
    bool pending(const Component* owner, std::string_view name) const;
    void runDue(double now);
    std::size_t size() const { return calls_.size(); }

private:
    struct Call {
        Component* owner;
        std::string name;
        std::function<void()> operation;
        double dueTime;
        std::uint64_t order;
    };
    std::vector<Call> calls_;
    // Calls taken out for the current run; a cancel during the run reaches them too.
    std::vector<Call> running_;
    std::uint64_t nextOrder_ = 0;
};

}  // namespace bd
