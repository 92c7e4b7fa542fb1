#include "platform/core/delayed_calls.h"

#include <algorithm>

namespace bd {
namespace {
constexpr double clockSlack = 1e-6;
}

void DelayedCalls::schedule(Component* owner, std::string name, std::function<void()> operation, double dueTime) {
    calls_.push_back({owner, std::move(name), std::move(operation), dueTime, nextOrder_++});
}

void DelayedCalls::cancel(const Component* owner, std::string_view name) {
    auto match = [&](const Call& c) { return c.owner == owner && c.name == name; };
    std::erase_if(calls_, match);
    for (Call& c : running_)
        if (match(c)) c.operation = nullptr;
}

void DelayedCalls::cancelAllOf(const Component* owner) {
    std::erase_if(calls_, [&](const Call& c) { return c.owner == owner; });
    for (Call& c : running_)
        if (c.owner == owner) c.operation = nullptr;
}

bool DelayedCalls::pending(const Component* owner, std::string_view name) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) { return c.owner == owner && c.name == name; });
}

void DelayedCalls::runDue(double now) {
    if (!running_.empty()) return;  // no nested runs
    for (auto it = calls_.begin(); it != calls_.end();) {
        if (now + clockSlack >= it->dueTime) {
            running_.push_back(std::move(*it));
            it = calls_.erase(it);
        } else {
            ++it;
        }
    }
    std::stable_sort(running_.begin(), running_.end(), [](const Call& a, const Call& b) {
        return a.dueTime != b.dueTime ? a.dueTime < b.dueTime : a.order < b.order;
    });
    for (std::size_t i = 0; i < running_.size(); ++i) {
        if (!running_[i].operation) continue;
        auto operation = std::move(running_[i].operation);
        running_[i].operation = nullptr;
        operation();
    }
    running_.clear();
}

}  // namespace bd
