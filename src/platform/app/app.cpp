#include "platform/app/app.h"

#include <chrono>
#include <cstdio>
#include <fstream>

#include "platform/app/desktop_audio.h"
#include "platform/app/desktop_rumble.h"
#include "platform/app/desktop_run.h"
#include "platform/app/desktop_window.h"
#include "platform/app/engine.h"
#include "platform/app/frame_loop.h"
#include "platform/app/frame_painter.h"
#include "platform/app/frame_recorder.h"
#include "platform/app/headless_run.h"
#include "platform/app/run_context.h"
#include "platform/app/run_plan.h"
#include "platform/app/run_stats.h"
#include "platform/app/script_player.h"
#include "platform/audio/wav_file.h"
#include "platform/render/offscreen_context.h"

namespace bd {
namespace {

// A headless picture is drawn with smooth edges, as the window draws them.
constexpr int pictureSamples = 4;

bool readWhole(const std::string& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), {});
    return !in.bad();
}

}  // namespace

int runApp(const CommandLine& options, const GameHooks& hooks) {
    if (options.autoplay && !hooks.autoplay) {
        std::fprintf(stderr, "boxdive: --autoplay is not available in this build\n");
        return 2;
    }
    if (!options.dataDir.empty() && !std::filesystem::is_directory(options.dataDir)) {
        std::fprintf(stderr, "boxdive: --data %s: no such folder\n", options.dataDir.c_str());
        return 2;
    }
    if (!options.screenshotFile.empty()) {
        const std::filesystem::path folder = std::filesystem::path(options.screenshotFile).parent_path();
        if (!folder.empty() && !std::filesystem::is_directory(folder)) {
            std::fprintf(stderr, "boxdive: --screenshot %s: no such folder %s\n", options.screenshotFile.c_str(),
                         folder.c_str());
            return 2;
        }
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

    WavFile wav;
    if (!options.audioFile.empty()) {
        if (const std::string why = wav.open(options.audioFile, Audio::sampleRate); !why.empty()) {
            std::fprintf(stderr, "boxdive: --audio %s: %s\n", options.audioFile.c_str(), why.c_str());
            return 2;
        }
    }

    // Declared before the engine so that they outlive it: its objects' last hooks may still
    // vibrate, and the painter lets go of its GPU objects while a context is current.
    DesktopWindow window;
    DesktopRumble rumble;
    DesktopAudio speaker;
    OffscreenContext offscreen;
    FramePainter painter;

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

    bool windowed = !options.headless;
    if (windowed) {
        const glm::ivec2 size =
            options.windowWidth ? glm::ivec2(*options.windowWidth, *options.windowHeight) : DesktopWindow::defaultSize;
        if (const std::string why = window.open("boxdive", size, options.fullscreen); !why.empty()) {
            std::printf("boxdive: %s, running headless\n", why.c_str());
            windowed = false;
        }
    }
    // In the window the game's screen is the drawable; the launch scene's canvases take it.
    if (windowed) engine.setScreenSize(glm::vec2(window.drawablePixels()));
    // A run that asked for the window but fell back says what happened, frame by frame.
    const bool narrate = !options.headless && !windowed;

    const RunPlan plan = RunPlan::of(options, windowed);
    if (windowed || plan.pictureFrame) {
        std::string error;
        if (!windowed) {
            error = offscreen.create(glm::ivec2(engine.screenSize()), pictureSamples);
            if (!error.empty()) error = "--screenshot: " + error;
        }
        if (error.empty()) error = painter.init(engine.data().root());
        if (!error.empty()) {
            std::fprintf(stderr, "boxdive: %s\n", error.c_str());
            return 1;
        }
    }
    if (windowed && rumble.open()) engine.haptics().setDevice([&rumble](HapticKind kind) { rumble.play(kind); });
    if (wav.isOpen())
        engine.audio().addSampleOutput([&wav](const std::int16_t* s, std::size_t n) { wav.write(s, n); });
    // A window plays its sound; a headless run is silent (it may still write --audio).
    if (windowed) {
        if (const std::string why = speaker.open(Audio::sampleRate); why.empty())
            engine.audio().addSampleOutput([&speaker](const std::int16_t* s, std::size_t n) { speaker.queue(s, n); });
        else
            std::printf("boxdive: no sound (%s)\n", why.c_str());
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

    FrameRecorder recorder(engine, hooks, options, bootstrapLoads, trace.is_open() ? &trace : nullptr, narrate);
    RunStats stats;
    RunContext run{options, engine, loop, recorder, stats, painter, plan, 0, false, false, {}};
    const auto wallStart = std::chrono::steady_clock::now();
    std::function<std::vector<std::string>()> watch;
    if (windowed && options.watch && hooks.watch) watch = hooks.watch(engine);
    if (windowed)
        runDesktop(run, window, !script && !options.autoplay, watch);
    else
        runHeadless(run, plan.pictureFrame ? &offscreen : nullptr);

    if (wav.isOpen() && !wav.close()) {
        std::fprintf(stderr, "boxdive: --audio %s: writing failed\n", options.audioFile.c_str());
        return 1;
    }
    trace.flush();
    if (trace.is_open() && !trace) {
        std::fprintf(stderr, "boxdive: --trace %s: writing failed\n", options.traceFile.c_str());
        return 1;
    }
    if (options.stats) {
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        std::printf("%s\n",
                    stats.summary(world.time().time + world.time().deltaTime, wall, world.objectCount()).c_str());
    }
    if (run.quitByPlayer) return 0;
    int status = 0;
    if (plan.pictureFrame && !run.pictureTaken) {
        std::fprintf(stderr, "boxdive: --screenshot: the run ended after %ld frames, before --at-frame %ld\n",
                     run.framesRun, *plan.pictureFrame);
        status = 1;
    }
    if (!run.pictureError.empty()) status = 1;
    if (!options.untilEvent.empty() && !recorder.untilReached()) {
        std::fprintf(stderr, "boxdive: --until %s: not reached after %ld frames\n", options.untilEvent.c_str(),
                     run.framesRun);
        status = 1;
    }
    if (narrate) std::printf("boxdive: ran %ld frames (%.1f s of game time)\n", run.framesRun, world.time().time);
    return status;
}

}  // namespace bd
