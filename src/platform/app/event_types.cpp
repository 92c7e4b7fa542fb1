/*
 * Numbers event names by their position: the engine's from 0, the game's from firstGameEvent. The
 * same two lists serve the lookup by name and the error text for an unknown one.
 */
#include "platform/app/event_types.h"

#include <algorithm>

#include "platform/app/shown_word.h"
#include "platform/core/frame_events.h"

namespace bd {

const std::vector<std::string>& engineEventTypes() {
    static const std::vector<std::string> types(engineEventNames.begin(), engineEventNames.end());
    return types;
}

int eventKindNamed(const std::string& event, const std::vector<std::string>& gameEventTypes) {
    for (std::size_t i = 0; i < engineEventNames.size(); ++i)
        if (engineEventNames[i] == event) return static_cast<int>(i);
    // The third game name gives firstGameEvent + 2. The engine's names were tried first, so a game
    // event that repeats one of them gets the engine's kind.
    for (std::size_t i = 0; i < gameEventTypes.size(); ++i)
        if (gameEventTypes[i] == event) return firstGameEvent + static_cast<int>(i);
    return -1;
}

std::string unknownUntilEvent(const std::string& event, const std::vector<std::string>& gameEventTypes) {
    std::vector<std::string> known = engineEventTypes();
    known.insert(known.end(), gameEventTypes.begin(), gameEventTypes.end());
    if (std::find(known.begin(), known.end(), event) != known.end()) return {};
    std::string list;
    for (const std::string& type : known) list += (list.empty() ? "" : ", ") + type;
    return "--until " + shownWord(event) + ": no such event (the trace's events: " + list + ")";
}

}  // namespace bd
