// Feeds arbitrary argument lists to the command line (arguments separated by NUL bytes).
// Besides "never crashes": a line is refused with one printable line, or every option it sets
// is one the app can run with as it is.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_checks.h"
#include "platform/app/command_line.h"
#include "platform/app/event_types.h"

namespace {

using fuzzcheck::printableLine;
using fuzzcheck::require;

bool sizeOk(int w, int h) { return w > 0 && h > 0 && w <= 16384 && h <= 16384; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args;
    if (size > 0) args.emplace_back();
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            args.emplace_back();
        else
            args.back() += static_cast<char>(data[i]);
    }
    const bd::CommandLineResult result = bd::parseCommandLine(args);
    if (!result.error.empty()) {
        require(printableLine(result.error));
        return 0;
    }
    const bd::CommandLine& o = result.options;
    require(std::isfinite(o.dt) && o.dt > 0.0 && o.dt <= 1.0);
    require(sizeOk(o.screenWidth, o.screenHeight));
    require(o.windowWidth.has_value() == o.windowHeight.has_value());
    if (o.windowWidth) require(sizeOk(*o.windowWidth, *o.windowHeight));
    require(!o.frames || *o.frames >= 0);
    require(!o.atFrame || *o.atFrame >= 0);
    require(!(o.atFrame && o.frames) || *o.atFrame < *o.frames);
    require(o.atFrame.has_value() == !o.screenshotFile.empty());
    require(o.untilCount >= 1);
    require(!(o.autoplay && !o.scriptFile.empty()));
    require(!(o.headless && (o.windowWidth || o.fullscreen)));
    require(!(o.fullscreen && o.windowWidth));
    // The app's own check of --until, on whatever name got through.
    if (!o.untilEvent.empty()) {
        const std::string error = bd::unknownUntilEvent(o.untilEvent, {"landed"});
        require(error.empty() == (o.untilEvent == "landed" || o.untilEvent == "log" || o.untilEvent == "saved" ||
                                  o.untilEvent == "scene_loaded" || o.untilEvent == "analytics" ||
                                  o.untilEvent == "haptic"));
        if (!error.empty()) require(printableLine(error));
    }
    return 0;
}
