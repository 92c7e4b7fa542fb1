/*
 * Sends one request through the list, the event queue and the device callback, in that order, so
 * it is recorded before a device runs.
 */
#include "platform/services/haptics.h"

#include "platform/core/frame_events.h"

namespace bd {

Haptics::Haptics(FrameEvents* events) : events_(events) {}

void Haptics::play(HapticKind kind) {
    requests_.push_back(kind);
    // The number is the enumerator's position, win being 2, so reordering HapticKind changes
    // traces.
    if (events_) events_->push({.kind = eventKind(EngineEvent::haptic), .first = static_cast<int>(kind)});
    // Calling an empty std::function would throw.
    if (device_) device_(kind);
}

const std::vector<HapticKind>& Haptics::requests() const { return requests_; }

void Haptics::setDevice(std::function<void(HapticKind)> device) { device_ = std::move(device); }

const char* Haptics::name(HapticKind kind) {
    switch (kind) {
        case HapticKind::soft: return "soft";
        case HapticKind::medium: return "medium";
        case HapticKind::win: return "win";
        case HapticKind::lose: return "lose";
    }
    // Reached only by a value cast from outside the enumerators.
    return "unknown";
}

}  // namespace bd
