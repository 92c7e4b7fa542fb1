#pragma once
// The trace's JSON of a frame's events: the engine's kinds are written here, a game's kinds by
// the game. Made only for a line that is written (a trace file, the page's state) or told.
#include <functional>

#include <nlohmann/json.hpp>

#include "platform/core/frame_events.h"

namespace bd {

// A game's object of one of its own events (kinds from firstGameEvent up).
using GameEventJson = std::function<nlohmann::ordered_json(const FrameEvents&, const FrameEvent&)>;

// {"type":…, the kind's fields…}; a game's kind without `game`, or a kind nobody knows: null.
nlohmann::ordered_json traceEventJson(const FrameEvents& events, const FrameEvent& event, const GameEventJson& game);

// The line's "events": every event of `events`, in order.
nlohmann::ordered_json traceEventsJson(const FrameEvents& events, const GameEventJson& game);

}  // namespace bd
