/*
 * Turns a frame's queued events into the JSON array a trace line carries. The array builder passes
 * each event to the single-event function, which chooses by the range of its kind: engine kinds
 * are written here, game kinds go to the game's callback. Texts are looked up in the queue the
 * event came from, so the two have to be passed together. An event that nobody can write becomes
 * null.
 */
#include "platform/app/trace_event_json.h"

#include <string>

#include "platform/core/trace_fields.h"
#include "platform/services/haptics.h"
#include "platform/services/trace_values.h"

namespace bd {
namespace {

using Json = nlohmann::ordered_json;
using traceFields::append;

// The kind indexes the name table unchecked, so the caller has to test its range first. The
// event's generic fields change meaning with the kind: flag is the error mark of a log line but
// the completed mark of a finished level.
Json engineEventJson(const FrameEvents& events, const FrameEvent& e) {
    const auto kind = static_cast<EngineEvent>(e.kind);
    const char* type = engineEventNames[static_cast<std::size_t>(e.kind)].data();
    switch (kind) {
        case EngineEvent::sceneLoaded: {
            Json out = traceFields::object(2);
            append(out, "type", type);
            append(out, "name", std::string(events.text(e.text)));
            return out;
        }
        case EngineEvent::log: {
            Json out = traceFields::object(3);
            append(out, "type", type);
            append(out, "error", e.flag);
            append(out, "text", std::string(events.text(e.text)));
            return out;
        }
        case EngineEvent::analytics: {
            const bool finished = e.first != 0;
            // The count matches the fields appended below: 5 for a finished report, 3 for a
            // started one, which has no completed or score.
            Json out = traceFields::object(finished ? 5 : 3);
            append(out, "type", type);
            append(out, "report", finished ? "finished" : "started");
            append(out, "level", traceText(events.text(e.text)));
            if (finished) {
                append(out, "completed", e.flag);
                append(out, "score", traceNumber(e.number));
            }
            return out;
        }
        case EngineEvent::haptic: {
            Json out = traceFields::object(2);
            append(out, "type", type);
            append(out, "kind", Haptics::name(static_cast<HapticKind>(e.first)));
            return out;
        }
        case EngineEvent::saved: {
            Json out = traceFields::object(3);
            append(out, "type", type);
            append(out, "key", traceText(events.text(e.text)));
            append(out, "value", static_cast<int>(e.first));
            return out;
        }
    }
    return Json();
}

}  // namespace

Json traceEventJson(const FrameEvents& events, const FrameEvent& event, const GameEventJson& game) {
    if (event.kind >= 0 && event.kind < static_cast<int>(engineEventNames.size()))
        return engineEventJson(events, event);
    // An empty callback would throw when called, so it is tested first. Kinds that are negative or
    // lie between the two ranges also end as null.
    if (event.kind >= firstGameEvent && game) return game(events, event);
    return Json();
}

Json traceEventsJson(const FrameEvents& events, const GameEventJson& game) {
    Json out = Json::array();
    // Taking the underlying array allows one reservation for the whole frame. A null result is
    // pushed too, so entries keep the positions of their events.
    Json::array_t& items = out.get_ref<Json::array_t&>();
    items.reserve(events.size());
    for (const FrameEvent& e : events) items.push_back(traceEventJson(events, e, game));
    return out;
}

}  // namespace bd
