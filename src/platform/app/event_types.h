#pragma once
// The types of event a trace can show: the engine's own and the ones the game declares, so that
// `--until` refuses a name no frame will ever carry instead of running to the frame limit.
#include <string>
#include <vector>

namespace bd {

// scene_loaded, log, and the services' analytics, haptic, saved (engineEventNames).
const std::vector<std::string>& engineEventTypes();

// "" when `event` is an engine's or one of `gameEventTypes`; else the one-line error.
std::string unknownUntilEvent(const std::string& event, const std::vector<std::string>& gameEventTypes);

// The kind named `event`: an engine's, or firstGameEvent + its place in `gameEventTypes`; -1
// for a name neither has.
int eventKindNamed(const std::string& event, const std::vector<std::string>& gameEventTypes);

}  // namespace bd
