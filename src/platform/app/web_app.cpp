#ifdef __EMSCRIPTEN__
// The app of the browser build: the same command line (the page turns its address's query into
// one: ?level=3&autoplay=1) and the same start-up, then the browser runs the frames.
#include <cstdio>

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
