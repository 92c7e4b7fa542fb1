#include "platform/app/app.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>

#include "platform/app/engine.h"
#include "platform/app/frame_loop.h"
#include "platform/app/script_player.h"
#include "platform/core/log.h"

namespace bd {
namespace {

// Without --frames or --until a headless run shows ten seconds of play.
constexpr long defaultHeadlessFrames = 600;
// --until with no --frames: give up after this many frames rather than run forever.
constexpr long untilFrameLimit = 200000;

double rounded(double v) { return std::round(v * 1e6) / 1e6; }

bool readWhole(const std::string& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), {});
    return !in.bad();
}

void printEvent(long frame, const nlohmann::ordered_json& event) {
    std::printf("frame %ld: %s\n", frame, event.dump().c_str());
}

}  // namespace

int bootLaunchScene(World& world, const std::string& launchScene) {
    world.loadScene(launchScene);
    world.carryOutPendingLoad();
    world.runStarts();
    return world.loadCount();
}

int runApp(const CommandLine& options, const GameHooks& hooks) {
    if (options.autoplay && !hooks.autoplay) {
        std::fprintf(stderr, "boxdive: --autoplay is not available in this build\n");
        return 2;
    }
    if (!options.screenshotFile.empty()) {
        std::fprintf(stderr, "boxdive: --screenshot needs the window, which this build does not have yet\n");
        return 2;
    }
    if (!options.dataDir.empty() && !std::filesystem::is_directory(options.dataDir)) {
        std::fprintf(stderr, "boxdive: --data %s: no such folder\n", options.dataDir.c_str());
        return 2;
    }
    std::vector<ScriptLine> scriptLines;
    if (!options.scriptFile.empty()) {
        std::string text;
        if (!readWhole(options.scriptFile, text)) {
            std::fprintf(stderr, "boxdive: --script %s: cannot read the file\n", options.scriptFile.c_str());
            return 2;
        }
        ScriptParseResult parsed = parseScript(text, options.scriptFile);
        if (!parsed.error.empty()) {
            std::fprintf(stderr, "boxdive: %s\n", parsed.error.c_str());
            return 2;
        }
        scriptLines = std::move(parsed.lines);
    }
    std::ofstream trace;
    if (!options.traceFile.empty()) {
        trace.open(options.traceFile, std::ios::binary | std::ios::trunc);
        if (!trace) {
            std::fprintf(stderr, "boxdive: --trace %s: cannot write the file\n", options.traceFile.c_str());
            return 2;
        }
    }

    // No window yet: every run is headless. A run that did not ask for it says what happened.
    const bool narrate = !options.headless;
    if (narrate) std::printf("boxdive: no window in this build yet, running headless\n");

    EngineConfig config;
    config.saveFile = options.saveFile;
    config.dataDir = options.dataDir;
    config.seed = options.seed;
    config.screenSize = {static_cast<float>(options.screenWidth), static_cast<float>(options.screenHeight)};
    Engine engine(config);
    World& world = engine.world();
    hooks.registerScenes(world);
    if (!options.scene.empty() && !world.scenes().has(options.scene)) {
        std::fprintf(stderr, "boxdive: --scene %s: no such scene\n", options.scene.c_str());
        return 2;
    }

    // The start-up's events go with frame 0.
    const int bootstrapLoads = bootLaunchScene(world, hooks.launchScene);
    if (!options.scene.empty()) world.loadScene(options.scene);
    if (hooks.afterLaunch) {
        const std::string error = hooks.afterLaunch(engine, options);
        if (!error.empty()) {
            std::fprintf(stderr, "boxdive: %s\n", error.c_str());
            return 2;
        }
    }

    FrameLoop loop(engine);
    std::unique_ptr<ScriptPlayer> script;
    if (!scriptLines.empty() || !options.scriptFile.empty()) {
        script = std::make_unique<ScriptPlayer>(std::move(scriptLines), world, engine.input());
        loop.setInputSource([&] { script->feed(); });
    } else if (options.autoplay) {
        loop.setInputSource(hooks.autoplay(engine));
    }

    const long frameLimit =
        options.frames ? *options.frames : (options.untilEvent.empty() ? defaultHeadlessFrames : untilFrameLimit);
    int untilSeen = 0;
    bool untilReached = false;
    const auto wallStart = std::chrono::steady_clock::now();
    long frame = 0;
    for (; frame < frameLimit && !untilReached; ++frame) {
        loop.runFrame(static_cast<float>(options.dt));

        nlohmann::ordered_json line;
        line["frame"] = frame;
        line["t"] = rounded(world.time().time);
        line["dt"] = rounded(world.time().deltaTime);
        line["scene"] = world.sceneName();
        line["loads"] = world.loadCount() - bootstrapLoads;
        if (hooks.probe) hooks.probe(engine, line);
        std::vector<TraceEvents::Event> events = world.events().take();
        for (const auto& e : events) {
            if (!options.untilEvent.empty() && e.value("type", "") == options.untilEvent &&
                ++untilSeen >= options.untilCount)
                untilReached = true;
            if (narrate && e.value("type", "") != "log") printEvent(frame, e);
        }
        if (trace.is_open()) {
            line["events"] = std::move(events);
            trace << line.dump() << '\n';
        }
    }
    trace.flush();
    if (trace.is_open() && !trace) {
        std::fprintf(stderr, "boxdive: --trace %s: writing failed\n", options.traceFile.c_str());
        return 1;
    }
    if (options.stats) {
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        std::printf("frames %ld, game time %.3f s, wall time %.3f s, live objects %zu\n", frame,
                    world.time().time + world.time().deltaTime, wall, world.objectCount());
    }
    if (!options.untilEvent.empty() && !untilReached) {
        std::fprintf(stderr, "boxdive: --until %s: not reached after %ld frames\n", options.untilEvent.c_str(), frame);
        return 1;
    }
    if (narrate) std::printf("boxdive: ran %ld frames (%.1f s of game time)\n", frame, world.time().time);
    return 0;
}

}  // namespace bd
