#pragma once
// The app: sets up the engine from the command line, starts the launch scene and runs the
// game loop on a backend until the run ends.
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/app/command_line.h"
#include "platform/app/trace_event_json.h"
#include "platform/core/frame_events.h"

namespace bd {

class Engine;
class World;

// What the game gives the app; the engine knows nothing else of it.
struct GameHooks {
    std::string launchScene;
    std::function<void(World&)> registerScenes;
    // After the launch scene is up: apply game options (--level). Returns an error or "".
    std::function<std::string(Engine&, const CommandLine&)> afterLaunch;
    // After each frame's last hook: pushes the game's events of the frame to the world's queue.
    std::function<void(Engine&)> observe;
    // After observe, only for a trace line that is written: fills the line's game fields.
    std::function<void(Engine&, nlohmann::ordered_json& line)> probe;
    // The trace's object of one of the game's events; only for a line written or told.
    GameEventJson eventJson;
    // Hears the frame's events after observe: the game's sound and look answer what happened.
    std::function<void(Engine&, const FrameEvents& events)> listen;
    // --autoplay: builds the built-in player, called once per frame before the input gathers.
    std::function<std::function<void()>(Engine&)> autoplay;
    // --watch: built once for the window; called before each frame, returns lines to show on screen.
    std::function<std::function<std::vector<std::string>()>(Engine&)> watch;
    // The names of the game's kinds of event, the i-th that of kind firstGameEvent + i: for
    // --until.
    std::vector<std::string> eventTypes;
};

// Start-up: the launch scene comes up and its objects take their first frame's start, so
// that frame 0 already runs the scene it asks for. Returns the load count after it.
int bootLaunchScene(World& world, const std::string& launchScene);

// Returns the process exit status.
int runApp(const CommandLine& options, const GameHooks& hooks);

}  // namespace bd
