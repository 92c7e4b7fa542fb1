#ifdef __EMSCRIPTEN__
// The app of the browser build: the same command line (the page turns its address's query into
// one: ?level=3&autoplay=1) and the same start-up, then the browser runs the frames.
#include <algorithm>
#include <cstdio>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/app/app.h"
#include "platform/app/event_types.h"
#include "platform/app/web_page.h"
#include "platform/app/web_run.h"
#include "platform/core/world.h"

namespace bd {
namespace {

// Options for a window, files and pictures: a page has none of them.
const char* desktopOnlyOption(const CommandLine& options) {
    if (options.headless) return "--headless";
    if (options.windowWidth) return "--window";
    if (options.fullscreen) return "--fullscreen";
    if (!options.screenshotFile.empty()) return "--screenshot";
    if (!options.traceFile.empty()) return "--trace";
    if (!options.scriptFile.empty()) return "--script";
    if (!options.dataDir.empty()) return "--data";
    return nullptr;
}

// Scenes the game has but this build cannot run (their 2D world is left out).
bool absentScene(std::string_view name) {
#ifdef BOXDIVE_WEB_ABSENT_SCENES
    std::string_view list = BOXDIVE_WEB_ABSENT_SCENES;
    while (!list.empty()) {
        const std::size_t end = std::min(list.find(','), list.size());
        if (list.substr(0, end) == name) return true;
        list.remove_prefix(std::min(end + 1, list.size()));
    }
#endif
    return false;
}

int refuse(const std::string& text, int status) {
    std::fprintf(stderr, "boxdive: %s\n", text.c_str());
    WebPage::notify("failed", nlohmann::json(text).dump());
    return status;
}

}  // namespace

int runApp(const CommandLine& options, const GameHooks& hooks) {
    if (const char* option = desktopOnlyOption(options))
        return refuse(std::string(option) + ": not available in the browser", 2);
    if (options.autoplay && !hooks.autoplay) return refuse("--autoplay is not available in this build", 2);
    if (!options.untilEvent.empty())
        if (const std::string error = unknownUntilEvent(options.untilEvent, hooks.eventTypes); !error.empty())
            return refuse(error, 2);
    if (absentScene(options.scene))
        return refuse("--scene " + options.scene + ": not in the browser build (its 2D world is left out)", 2);

    // Lives as long as the page.
    auto* run = new WebRun(options, hooks);
    int status = 0;
    if (const std::string error = run->start(status); !error.empty()) {
        delete run;
        return refuse(error, status);
    }
    run->handOverFrames();
}

}  // namespace bd
#endif
