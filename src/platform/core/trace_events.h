#pragma once
// The events of one frame, as the trace lists them. Services and the log record here
// directly; the game's own events are added by the app's probe.
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

namespace bd {

class TraceEvents {
public:
    using Event = nlohmann::ordered_json;

    // `event` is an object with at least a "type" field; fields keep the order given.
    void record(Event event) { pending_.push_back(std::move(event)); }
    // Unordered objects are recorded with "type" first, then the other fields by name.
    void record(const nlohmann::json& event) {
        Event ordered = Event::object();
        if (event.contains("type")) ordered["type"] = Event::parse(event["type"].dump());
        for (auto it = event.begin(); it != event.end(); ++it)
            if (it.key() != "type") ordered[it.key()] = Event::parse(it.value().dump());
        pending_.push_back(std::move(ordered));
    }
    const std::vector<Event>& pending() const { return pending_; }
    std::vector<Event> take() { return std::exchange(pending_, {}); }
    void clear() { pending_.clear(); }

private:
    std::vector<Event> pending_;
};

}  // namespace bd
