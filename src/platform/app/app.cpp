/*
 * Runs the whole program once the command line is parsed: it checks the options, opens the files,
 * builds the engine and the devices, boots the launch scene, then hands over to the desktop or the
 * headless run and turns the outcome into an exit status. Each stage before the run returns a
 * Refusal, and the first one with a text ends the program. The order matters in two ways: cheap
 * checks come before anything is created or emptied, and files and devices are declared before the
 * engine that holds references to them.
 */
#include "platform/app/app.h"

#include <chrono>
#include <cstdio>
#include <fstream>

#include "platform/app/desktop_audio.h"
#include "platform/app/desktop_rumble.h"
#include "platform/app/desktop_run.h"
#include "platform/app/desktop_window.h"
#include "platform/app/engine.h"
#include "platform/app/event_types.h"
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
#include "platform/services/bounded_read.h"
#include "platform/services/data_folder.h"
#include "platform/services/run_files.h"
#include "platform/services/settings_store.h"

namespace bd {
namespace {

// A headless picture is drawn with smooth edges, as the window draws them.
constexpr int pictureSamples = 4;

// What the run reads and writes, opened before the engine: a file that cannot be had ends the
// run before anything has started.
struct RunFiles {
    std::vector<ScriptLine> scriptLines;
    // Stays closed without --trace; is_open() is what later decides whether the recorder gets a
    // stream.
    std::ofstream trace;
    WavFile wav;
};

// The devices of a run, declared before the engine so that they outlive it: its objects' last
// hooks may still vibrate, and the painter lets go of its GPU objects while a context is current.
struct RunDevices {
    // Members are destroyed from the last to the first, so the painter goes before the offscreen
    // context and the window. Moving it above either would leave it to free its GPU objects after
    // that context is gone.
    DesktopWindow window;
    DesktopRumble rumble;
    DesktopAudio speaker;
    OffscreenContext offscreen;
    FramePainter painter;
    bool windowed = false;
    bool narrate = false;  // asked for the window but fell back: says what happens, frame by frame
};

// A line for stderr (with the "boxdive: " in front) and the exit status that goes with it.
struct Refusal {
    std::string text;
    // 2 stands for a request that cannot be met as given, 1 for something that failed while being
    // set up or written.
    int status = 2;
    // An empty text means all is well, which is why the checks end with a plain return {}.
    bool refused() const { return !text.empty(); }
};

int refuse(const Refusal& refusal) {
    std::fprintf(stderr, "boxdive: %s\n", refusal.text.c_str());
    return refusal.status;
}

// The checks that need the file system or the build but no engine.
Refusal checkOptions(const CommandLine& options, const GameHooks& hooks) {
    if (options.autoplay && !hooks.autoplay) return {"--autoplay is not available in this build"};
    if (!options.untilEvent.empty()) {
        if (std::string error = unknownUntilEvent(options.untilEvent, hooks.eventTypes); !error.empty())
            return {std::move(error)};
    }
    if (!options.dataDir.empty() && !std::filesystem::is_directory(options.dataDir))
        return {"--data " + options.dataDir + ": no such folder"};
    if (!options.screenshotFile.empty()) {
        // A bare name such as shot.png has an empty parent and needs no folder check; out/shot.png
        // needs out to exist already, since it is not created here.
        const std::filesystem::path folder = std::filesystem::path(options.screenshotFile).parent_path();
        if (!folder.empty() && !std::filesystem::is_directory(folder))
            return {"--screenshot " + options.screenshotFile + ": no such folder " + folder.string()};
    }
    // The flag is false for the script, which is read, and true for the files the run writes.
    // Options that were not given go in as empty paths, except the save file, which falls back to
    // its default so that a clash with it is found too.
    const std::vector<RunFile> files = {
        {"--script", options.scriptFile, false},
        {"--save", options.saveFile.empty() ? SettingsStore::defaultFile() : std::filesystem::path(options.saveFile),
         true},
        {"--trace", options.traceFile, true},
        {"--audio", options.audioFile, true},
        {"--screenshot", options.screenshotFile, true},
    };
    if (std::string clash = checkRunFiles(
            files, options.dataDir.empty() ? DataFolder::defaultRoot() : std::filesystem::path(options.dataDir));
        !clash.empty())
        return {std::move(clash)};
    return {};
}

// The script is read and parsed first, so a mistake in it ends the run before an existing trace
// file is emptied by trunc.
Refusal openFiles(const CommandLine& options, RunFiles& files) {
    if (!options.scriptFile.empty()) {
        const ReadResult text = readBounded(options.scriptFile, maxScriptBytes);
        if (!text.ok) return {"--script " + text.error};
        ScriptParseResult parsed = parseScript(text.text, options.scriptFile);
        if (!parsed.error.empty()) return {parsed.error};
        files.scriptLines = std::move(parsed.lines);
    }
    if (!options.traceFile.empty()) {
        files.trace.open(options.traceFile, std::ios::binary | std::ios::trunc);
        if (!files.trace) return {"--trace " + options.traceFile + ": cannot write the file"};
    }
    if (!options.audioFile.empty()) {
        if (const std::string why = files.wav.open(options.audioFile, Audio::sampleRate); !why.empty())
            return {"--audio " + options.audioFile + ": " + why};
    }
    return {};
}

// The window, or headless; what draws and what is heard. The engine's screen follows the window.
Refusal openDevices(const RunPlan& plan, Engine& engine, RunFiles& files, RunDevices& devices) {
    // Has to happen before the launch scene boots, as runApp does it, or its canvases would be
    // laid out for the size from the options.
    if (devices.windowed) {
        // In the window the game's screen is the drawable; the launch scene's canvases take it.
        engine.setScreenSize(glm::vec2(devices.window.drawablePixels()));
    }
    // Drawing needs a current context: the window's own, or an offscreen one when a headless run
    // wants a picture. A headless run without a picture creates neither and leaves the painter
    // uninitialised.
    if (devices.windowed || plan.pictureFrame) {
        std::string error;
        if (!devices.windowed) {
            error = devices.offscreen.create(glm::ivec2(engine.screenSize()), pictureSamples);
            if (!error.empty()) error = "--screenshot: " + error;
        }
        // Skipped when the offscreen context failed, so the first error is the one reported.
        if (error.empty()) error = devices.painter.init(engine.data().root());
        if (!error.empty()) return {error, 1};
    }
    // A rumble that does not open is no error; the haptics just get no device.
    if (devices.windowed && devices.rumble.open())
        engine.haptics().setDevice([&rumble = devices.rumble](HapticKind kind) { rumble.play(kind); });
    // The lambda holds a reference to the file, which is sound because runApp declares files
    // before the engine.
    if (files.wav.isOpen())
        engine.audio().addSampleOutput([&wav = files.wav](const std::int16_t* s, std::size_t n) { wav.write(s, n); });
    // A window plays its sound; a headless run is silent (it may still write --audio).
    if (devices.windowed) {
        // Failing to open the speaker is only told, not refused: the run goes on without sound.
        if (const std::string why = devices.speaker.open(Audio::sampleRate); why.empty())
            engine.audio().addSampleOutput(
                [&speaker = devices.speaker](const std::int16_t* s, std::size_t n) { speaker.queue(s, n); });
        else
            std::printf("boxdive: no sound (%s)\n", why.c_str());
    }
    return {};
}

// After the last frame: the files finished, the figures, and whether the run did what it was asked.
int finishRun(const RunContext& run, const FrameRecorder& recorder, const RunStats& stats, RunFiles& files,
              bool narrate, std::chrono::steady_clock::time_point wallStart) {
    const CommandLine& options = run.options;
    World& world = run.engine.world();
    if (files.wav.isOpen() && !files.wav.close())
        return refuse({"--audio " + options.audioFile + ": writing failed", 1});
    // Closing flushes what is still buffered, and the stream's fail state is sticky, so one test
    // afterwards catches a failed write from any moment of the run.
    if (files.trace.is_open()) {
        files.trace.close();
        if (files.trace.fail()) return refuse({"--trace " + options.traceFile + ": writing failed", 1});
    }
    if (options.stats) {
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        std::printf("%s\n",
                    stats.summary(world.time().time + world.time().deltaTime, wall, world.objectCount()).c_str());
    }
    // A player who closes the game ends with 0 even if the picture or the awaited event never
    // came. Failed file writes were already reported above and still count.
    if (run.quitByPlayer) return 0;
    int status = 0;
    // From here on nothing returns early, so a run that missed both its picture and its event
    // reports both and ends with 1.
    if (run.plan.pictureFrame && !run.pictureTaken) {
        std::fprintf(stderr, "boxdive: --screenshot: the run ended after %ld frames, before --at-frame %ld\n",
                     run.framesRun, *run.plan.pictureFrame);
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

}  // namespace

int runApp(const CommandLine& options, const GameHooks& hooks) {
    if (const Refusal r = checkOptions(options, hooks); r.refused()) return refuse(r);
    // Declared before the engine, and so destroyed after it, because the audio output writes into
    // files.wav by reference.
    RunFiles files;
    if (const Refusal r = openFiles(options, files); r.refused()) return refuse(r);
    RunDevices devices;

    EngineConfig config;
    config.saveFile = options.saveFile;
    config.dataDir = options.dataDir;
    config.seed = options.seed;
    config.screenSize = {static_cast<float>(options.screenWidth), static_cast<float>(options.screenHeight)};
    Engine engine(config);
    World& world = engine.world();
    // Must come before the --scene check, which can only find scenes that are registered.
    hooks.registerScenes(world);
    if (!options.scene.empty() && !world.scenes().has(options.scene))
        return refuse({"--scene " + options.scene + ": no such scene"});

    devices.windowed = !options.headless;
    if (devices.windowed) {
        // The height is read whenever a width is given, so the two options must be set together.
        const glm::ivec2 size =
            options.windowWidth ? glm::ivec2(*options.windowWidth, *options.windowHeight) : DesktopWindow::defaultSize;
        if (const std::string why = devices.window.open("boxdive", size, options.fullscreen); !why.empty()) {
            // No window is not fatal: windowed turns false and everything after this takes the
            // headless path, with narrate set.
            std::printf("boxdive: %s, running headless\n", why.c_str());
            devices.windowed = false;
        }
    }
    devices.narrate = !options.headless && !devices.windowed;
    // Made only now because the plan depends on whether the window really opened.
    const RunPlan plan = RunPlan::of(options, devices.windowed);
    if (const Refusal r = openDevices(plan, engine, files, devices); r.refused()) return refuse(r);

    // The start-up's events go with frame 0.
    const int bootstrapLoads = bootLaunchScene(world, hooks.launchScene);
    // Loaded after the launch scene has booted, so what that scene sets up is there first.
    if (!options.scene.empty()) world.loadScene(options.scene);
    if (hooks.afterLaunch) {
        if (const std::string error = hooks.afterLaunch(engine, options); !error.empty()) return refuse({error});
    }

    FrameLoop loop(engine);
    std::unique_ptr<ScriptPlayer> script;
    // A script wins over autoplay. A script file without any lines still makes a player, so the
    // run counts as scripted and autoplay does not step in.
    if (!files.scriptLines.empty() || !options.scriptFile.empty()) {
        script = std::make_unique<ScriptPlayer>(std::move(files.scriptLines), world, engine.input());
        loop.setInputSource([&] { script->feed(); });
    } else if (options.autoplay) {
        loop.setInputSource(hooks.autoplay(engine));
    }

    FrameRecorder recorder(engine, hooks, options, bootstrapLoads, files.trace.is_open() ? &files.trace : nullptr,
                           devices.narrate);
    if (devices.windowed) recorder.flushEveryLine();
    RunStats stats;
    // The run functions fill in the last four values, such as the frames run and the picture's
    // error, and finishRun reads them to choose the status.
    RunContext run{options, engine, loop, recorder, stats, devices.painter, plan, 0, false, false, {}};
    // Started after loading, so the wall time in the stats leaves the start-up out.
    const auto wallStart = std::chrono::steady_clock::now();
    std::function<std::vector<std::string>()> watch;
    // Stays an empty function unless there is a window, --watch was given and the hook exists.
    if (devices.windowed && options.watch && hooks.watch) watch = hooks.watch(engine);
    if (devices.windowed)
        runDesktop(run, devices.window, !script && !options.autoplay, watch);
    else
        runHeadless(run, plan.pictureFrame ? &devices.offscreen : nullptr);
    return finishRun(run, recorder, stats, files, devices.narrate, wallStart);
}

}  // namespace bd
