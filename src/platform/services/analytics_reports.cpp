// What is the same on every backend: the two reports (traced, then queued), the queue in memory
// with its bound, and the acknowledgement; flush() is the backend's.
#include "platform/services/analytics.h"

#include <algorithm>

#include "platform/core/frame_events.h"

namespace bd {

void Analytics::levelStarted(const std::string& levelName, double time) {
    if (events_)
        events_->push({.kind = eventKind(EngineEvent::analytics), .first = 0, .text = events_->keep(levelName)});
    append({0, "started", levelName, std::nullopt, std::nullopt, time});
}

void Analytics::levelFinished(const std::string& levelName, bool completed, double score, double time) {
    if (events_)
        events_->push({.kind = eventKind(EngineEvent::analytics),
                       .flag = completed,
                       .first = 1,
                       .number = score,
                       .text = events_->keep(levelName)});
    append({0, "finished", levelName, completed, score, time});
}

void Analytics::append(AnalyticsReport report) {
    report.id = nextId_++;
    inMemory_.push_back(std::move(report));
    if (flush()) return;
    while (inMemory_.size() > capacity_) dropOldestInMemory();
}

void Analytics::dropOldestInMemory() {
    inMemory_.erase(inMemory_.begin());
    ++dropped_;
    droppedUnsaved_ = true;
}

int64_t Analytics::dropped() const { return dropped_; }

void Analytics::acknowledge(int64_t upToId, int64_t droppedSent) {
    // Remembered too, so what was sent is not offered again when the delete cannot be written.
    acknowledgedUpTo_ = std::max(acknowledgedUpTo_, upToId);
    std::erase_if(inMemory_, [upToId](const AnalyticsReport& report) { return report.id <= upToId; });
    if (droppedSent > 0) {
        dropped_ = std::max<int64_t>(0, dropped_ - droppedSent);
        droppedUnsaved_ = true;
    }
    if (!tableReady_) return;
    acknowledgeUnsaved_ = true;
    flush();
}

}  // namespace bd
