#pragma once
// The events of a frame's queue as the trace writes them, the engine's and the game's, for tests
// that read what happened as the trace tells it.
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/app/trace_event_json.h"
#include "platform/core/world.h"
#include "probe/traceProbe.h"

inline std::vector<nlohmann::ordered_json> tracedEvents(const bd::FrameEvents& events) {
    std::vector<nlohmann::ordered_json> out;
    out.reserve(events.size());
    for (const bd::FrameEvent& e : events) out.push_back(bd::traceEventJson(events, e, &traceProbe::eventJson));
    return out;
}

// The same, and the queue left empty, as the end of a frame leaves it.
inline std::vector<nlohmann::ordered_json> takeTracedEvents(bd::World& world) {
    std::vector<nlohmann::ordered_json> out = tracedEvents(world.events());
    world.events().clear();
    return out;
}
