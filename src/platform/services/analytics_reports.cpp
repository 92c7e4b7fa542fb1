// The two reports, the same on every backend: traced, then queued by the backend's append.
#include "platform/services/analytics.h"
#include "platform/services/trace_values.h"

namespace bd {

void Analytics::levelStarted(const std::string& levelName, double time) {
    if (events_)
        events_->record(
            TraceEvents::Event{{"type", "analytics"}, {"report", "started"}, {"level", traceText(levelName)}});
    append({0, "started", levelName, std::nullopt, std::nullopt, time});
}

void Analytics::levelFinished(const std::string& levelName, bool completed, double score, double time) {
    if (events_) {
        events_->record(TraceEvents::Event{{"type", "analytics"},
                                           {"report", "finished"},
                                           {"level", traceText(levelName)},
                                           {"completed", completed},
                                           {"score", traceNumber(score)}});
    }
    append({0, "finished", levelName, completed, score, time});
}

}  // namespace bd
