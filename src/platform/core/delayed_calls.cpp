#include "platform/core/delayed_calls.h"

#include <algorithm>

#include "platform/core/component.h"

namespace bd {
namespace {
constexpr double clockSlack = 1e-6;
constexpr std::uint32_t none = static_cast<std::uint32_t>(-1);
}  // namespace

bool DelayedCalls::later(const Due& a, const Due& b) {
    return a.dueTime != b.dueTime ? a.dueTime > b.dueTime : a.order > b.order;
}

bool DelayedCalls::current(const Due& due) const {
    const Call& call = calls_[due.slot];
    return call.owner && call.order == due.order;
}

void DelayedCalls::schedule(Component& owner, const NamedOperation& operation, double dueTime) {
    std::uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(calls_.size());
        calls_.emplace_back();
    }
    const std::uint64_t order = nextOrder_++;
    // Asked for while switched off, it belongs to the coming activation.
    const std::uint32_t activation = owner.activeNotified_ ? owner.activations_ : owner.activations_ + 1;
    calls_[slot] = {&owner, &operation, order, owner.firstCall_, activation, false};
    owner.firstCall_ = slot;
    ++waiting_;
    // Cancelled calls leave their queue entries behind; sweep them once they outnumber the rest.
    if (queue_.size() > 2 * waiting_ + 64) {
        std::erase_if(queue_, [this](const Due& d) { return !current(d); });
        std::make_heap(queue_.begin(), queue_.end(), later);
    }
    queue_.push_back({dueTime, order, slot});
    std::push_heap(queue_.begin(), queue_.end(), later);
}

void DelayedCalls::release(std::uint32_t slot) {
    Call& call = calls_[slot];
    if (!call.taken) --waiting_;
    // Unlink from the owner's own list (a handful of calls at most).
    std::uint32_t* link = &call.owner->firstCall_;
    while (*link != slot) link = &calls_[*link].nextOfOwner;
    *link = call.nextOfOwner;
    call = Call{};
    freeSlots_.push_back(slot);
}

void DelayedCalls::cancel(Component& owner, std::string_view name) {
    // Calls taken out for a run under way are reached too: they will not run.
    for (std::uint32_t slot = owner.firstCall_; slot != none;) {
        const std::uint32_t next = calls_[slot].nextOfOwner;
        if (calls_[slot].operation->name == name) release(slot);
        slot = next;
    }
}

void DelayedCalls::cancelAllOf(Component& owner) {
    while (owner.firstCall_ != none) release(owner.firstCall_);
}

void DelayedCalls::cancelEarlierActivations(Component& owner) {
    for (std::uint32_t slot = owner.firstCall_; slot != none;) {
        const std::uint32_t next = calls_[slot].nextOfOwner;
        if (calls_[slot].activation != owner.activations_) release(slot);
        slot = next;
    }
}

bool DelayedCalls::pending(const Component& owner, std::string_view name) const {
    for (std::uint32_t slot = owner.firstCall_; slot != none; slot = calls_[slot].nextOfOwner)
        if (!calls_[slot].taken && calls_[slot].operation->name == name) return true;
    return false;
}

void DelayedCalls::runDue(double now) {
    if (runningNow_) return;  // no nested runs
    // Take out everything due now, earliest first (ties in the order they were asked for);
    // calls asked for while these run wait for the next frame.
    while (!queue_.empty() && now + clockSlack >= queue_.front().dueTime) {
        std::pop_heap(queue_.begin(), queue_.end(), later);
        const Due due = queue_.back();
        queue_.pop_back();
        if (!current(due)) continue;
        calls_[due.slot].taken = true;
        --waiting_;
        running_.push_back(due);
    }
    if (running_.empty()) return;
    runningNow_ = true;
    for (std::size_t i = 0; i < running_.size(); ++i) {
        const Due due = running_[i];
        if (!current(due)) continue;  // cancelled during this run
        Component& owner = *calls_[due.slot].owner;
        const NamedOperation& operation = *calls_[due.slot].operation;
        release(due.slot);
        operation.run(owner);
    }
    running_.clear();
    runningNow_ = false;
}

}  // namespace bd
