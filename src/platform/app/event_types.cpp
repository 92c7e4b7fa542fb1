/*
 * Checks an event name against the engine's fixed list joined with the game's, and builds the
 * error that names them all.
 */
#include "platform/app/event_types.h"

#include <algorithm>

#include "platform/app/shown_word.h"

namespace bd {

const std::vector<std::string>& engineEventTypes() {
    static const std::vector<std::string> types = {"scene_loaded", "log", "analytics", "haptic", "saved"};
    return types;
}

std::string unknownUntilEvent(const std::string& event, const std::vector<std::string>& gameEventTypes) {
    // A copy, since the game's types are appended and the shared static list must stay as it is.
    std::vector<std::string> known = engineEventTypes();
    known.insert(known.end(), gameEventTypes.begin(), gameEventTypes.end());
    if (std::find(known.begin(), known.end(), event) != known.end()) return {};
    std::string list;
    for (const std::string& type : known) list += (list.empty() ? "" : ", ") + type;
    return "--until " + shownWord(event) + ": no such event (the trace's events: " + list + ")";
}

}  // namespace bd
