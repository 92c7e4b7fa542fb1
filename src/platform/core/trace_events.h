#pragma once
// The events of one frame, as the trace lists them. Services and the log record here
// directly; the game's own events are added by the app's probe.
#include <nlohmann/json.hpp>
#include <vector>

namespace bd {

class TraceEvents {
public:
    // `event` is an object with at least a "type" field.
    void record(nlohmann::json event) { pending_.push_back(std::move(event)); }
    const std::vector<nlohmann::json>& pending() const { return pending_; }
    std::vector<nlohmann::json> take() { return std::exchange(pending_, {}); }
    void clear() { pending_.clear(); }

private:
    std::vector<nlohmann::json> pending_;
};

}  // namespace bd
