/*
 * Plays the game inside a web page. start builds the engine, painter, input, loop and recorder and
 * must succeed before handOverFrames, since frame uses all of them. From then on the browser calls
 * frame, which follows changes of the canvas, settles the resolution, steps and draws the game,
 * and passes the trace line and timings to the page's interface. Once the plan says the run is
 * over, finish stops the browser's loop and tells the page.
 */
#ifdef __EMSCRIPTEN__
#include "platform/app/web_run.h"

#include <emscripten/emscripten.h>

#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "platform/app/engine.h"
#include "platform/app/frame_loop.h"
#include "platform/app/frame_recorder.h"
#include "platform/app/run_context.h"
#include "platform/app/run_plan.h"
#include "platform/app/web_sound.h"
#include "platform/render/render_settings.h"
#include "platform/render/sky_gradient.h"
#include "platform/services/web_vibration.h"
#include "platform/ui/canvas.h"

namespace bd {
namespace {

// The browser's loop takes a plain function and one untyped argument; handOverFrames passes the
// run itself as that argument, so the cast must name the same type.
void frameOf(void* run) { static_cast<WebRun*>(run)->frame(); }

}  // namespace

WebRun::WebRun(const CommandLine& options, const GameHooks& hooks) : options_(options), hooks_(hooks) {}

// Defined here because the header only declares the engine, loop, recorder and context, and
// unique_ptr needs their full types to delete them.
WebRun::~WebRun() = default;

std::string WebRun::start(int& status) {
    // Failure is assumed until the very end: early returns leave 1, or set 2 for an unknown scene
    // or an error from afterLaunch.
    status = 1;
    if (std::string error = canvas_.createContext(); !error.empty()) return error;
    pixels_ = canvas_.pixels();

    EngineConfig config;
    config.saveFile = options_.saveFile;
    config.seed = options_.seed;
    config.screenSize = glm::vec2(pixels_);
    engine_ = std::make_unique<Engine>(config);
    engine_->setSafeInsets(canvas_.safeInsets());
    World& world = engine_->world();
    hooks_.registerScenes(world);
    // Asked only after registerScenes, which makes the scene names known.
    if (!options_.scene.empty() && !world.scenes().has(options_.scene)) {
        status = 2;
        return "--scene " + options_.scene + ": no such scene";
    }
    if (std::string error = painter_.init(engine_->data().root()); !error.empty()) return error;
    rendererName_ = canvas_.rendererName();
    painter_.adaptToFrames(FramePainter::Scaling::byCaller, rendererName_);
    // The scale goes to the canvas before publishResolution, which reads the buffer's size back
    // from it.
    canvas_.setBufferScale(painter_.resolution().scale);
    publishResolution();
    if (WebVibration::available()) engine_->haptics().setDevice([](HapticKind kind) { WebVibration::play(kind); });
    WebSound::attach(engine_->audio());

    pointer_ = std::make_unique<WebPointer>(engine_->input());
    pointer_->setCanvas(canvas_.box(), pixels_);
    // The built-in player has the input to itself.
    if (!options_.autoplay) pointer_->listen();

    // The start-up's events go with frame 0.
    const int bootstrapLoads = bootLaunchScene(world, hooks_.launchScene);
    if (!options_.scene.empty()) world.loadScene(options_.scene);
    if (hooks_.afterLaunch) {
        if (std::string error = hooks_.afterLaunch(*engine_, options_); !error.empty()) {
            status = 2;
            return error;
        }
    }

    loop_ = std::make_unique<FrameLoop>(*engine_);
    if (options_.autoplay) loop_->setInputSource(hooks_.autoplay(*engine_));
    // The buffer size is asked for at each draw, since a resolution step can change it between
    // frames.
    loop_->setRenderer([this] { painter_.drawScene(*engine_, canvas_.bufferPixels()); });
    // A fixed frame time (?dt=S) plays the frames a headless run plays, whatever the display's
    // pace: the page's autoplayed runs are then the desktop's, frame by frame.
    fixedFrameTime_ = WebPage::asks("fixedFrameTime");
    if (!fixedFrameTime_) loop_->setMaxFixedSteps(FrameLoop::interactiveMaxFixedSteps);
    // Set before any frame runs, so that frame 0's line is kept too.
    if (WebPage::asks("keepTrace")) api_.keepEveryLine();
    page_.listen();
    overlay_ = options_.stats;

    // The recorder gets trace_ to write to; frame reads the stream after endFrame and empties it.
    // Recorder and loop must exist before the context below, which is built from both.
    recorder_ = std::make_unique<FrameRecorder>(*engine_, hooks_, options_, bootstrapLoads, &trace_, false);
    run_ = std::make_unique<RunContext>(RunContext{
        options_, *engine_, *loop_, *recorder_, stats_, painter_, RunPlan::of(options_, true), 0, false, false, {}});
    status = 0;
    return {};
}

void WebRun::handOverFrames() {
    // 0 frames a second: the browser's animation frames set the pace (the display's rate).
    emscripten_set_main_loop_arg(frameOf, this, 0, EM_TRUE);
    // With EM_TRUE the call above leaves by a JavaScript throw and does not come back here. The
    // browser keeps the bare pointer to this run, so the object must stay alive and in place.
    __builtin_unreachable();
}

void WebRun::frame() {
    if (page_.hidden() || api_.linesFull()) {
        // Paused (or waiting for the page to take the trace): the time away is not played when
        // the game goes on.
        clock_.restart();
        // Zero means there is no previous frame: the next interval is then 0 instead of the whole
        // pause.
        lastFrameStartMs_ = 0.0;
        return;
    }
    if (page_.takeOverlayToggled()) overlay_ = !overlay_;
    World& world = engine_->world();
    if (canvas_.followPage()) {
        pixels_ = canvas_.pixels();
        engine_->setScreenSize(glm::vec2(pixels_));
        engine_->setSafeInsets(canvas_.safeInsets());
        setScreenSizeOfCanvases(world, glm::vec2(pixels_));
        setSafeInsetsOfCanvases(world, canvas_.safeInsets());
        publishResolution();
    }
    pointer_->setCanvas(canvas_.box(), pixels_);
    if (canvas_.takeRestored()) {
        // The game went on meanwhile; only the GPU's copies of things are gone.
        if (std::string error = painter_.init(engine_->data().root()); !error.empty())
            std::fprintf(stderr, "boxdive: the WebGL context came back, but: %s\n", error.c_str());
    }

    const double startMs = emscripten_get_now();
    // Starts at 1000 and 1016 ms give 16; the first frame gives 0.
    const double intervalMs = lastFrameStartMs_ > 0.0 ? startMs - lastFrameStartMs_ : 0.0;
    lastFrameStartMs_ = startMs;
    // Before the frame is drawn, so that a new scale already holds for it.
    adaptResolution(intervalMs);
    const long frameNumber = run_->framesRun;
    // The clock works in seconds, the browser in milliseconds. With a fixed frame time the clock
    // is not asked at all.
    loop_->runFrame(fixedFrameTime_ ? static_cast<float>(options_.dt) : clock_.frameStart(startMs / 1000.0));
    std::vector<std::string> overlayLines;
    if (overlay_) {
        // These figures reach only to the previous frame, as this one is added to stats_ further
        // down.
        overlayLines = stats_.overlayLines(world.objectCount());
        overlayLines.push_back(painter_.resolutionLine());
    }
    painter_.drawInterface(*engine_, canvas_.bufferPixels(), overlayLines);
    followSky();
    recorder_->endFrame(frameNumber);
    // The text is taken and the stream emptied, or the next line would carry this one too. The
    // newline goes because publishFrame adds its own to kept lines.
    std::string line = trace_.str();
    trace_.str({});
    if (!line.empty() && line.back() == '\n') line.pop_back();
    api_.publishFrame(frameNumber, std::move(line));
    // Taken after the trace is published, so the cost covers the whole frame but not the wait for
    // the browser's next call.
    const double workMs = emscripten_get_now() - startMs;
    stats_.addFrame(workMs / 1000.0, painter_.drawCalls());
    stats_.setHookCalls(world.hookCallsLastFrame(), world.hookCallsInAllFrames());
    api_.addFrameTimes(workMs, intervalMs);
    api_.setRunStats(&stats_, world.objectCount());
    // Counted before over() is asked, so that the plan sees this frame as done; frameNumber keeps
    // the old value.
    ++run_->framesRun;

    if (frameNumber == 0) {
        // Milliseconds since the page began to load: the start-up as a player waits it out.
        api_.setStartupMs(emscripten_get_now());
        WebPage::notify("firstframe", api_.statsText());
    }
    // Status 1 is only for a run that was to reach an event and ended without it; other ends give
    // 0.
    if (run_->over()) finish(!options_.untilEvent.empty() && !recorder_->untilReached() ? 1 : 0);
}

void WebRun::adaptResolution(double intervalMs) {
    bool changed = false;
    if (api_.fed()) {
        if (!fedFrameTimes_) {
            // A test hands in the times from here on: the governor starts over, on a driver that
            // multisamples when the test says so.
            fedFrameTimes_ = true;
            painter_.adaptToFrames(FramePainter::Scaling::byCaller,
                                   api_.fedAsHardware() ? std::string() : rendererName_);
            // Published even if no fed time moves the step, since the governor was just set up
            // anew.
            changed = true;
        }
        // The call stands left of the || on purpose: the other way round, the times after the
        // first change would be skipped and never reach the governor.
        for (double ms : api_.takeFedFrameTimes()) changed = painter_.addFrameTime(ms) || changed;
    } else {
        changed = painter_.addFrameTime(intervalMs);
    }
    if (!changed) return;
    canvas_.setBufferScale(painter_.resolution().scale);
    publishResolution();
}

void WebRun::publishResolution() {
    const ResolutionStep step = painter_.resolution();
    const glm::ivec2 buffer = canvas_.bufferPixels();
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["step"] = painter_.governor().step();
    // Three decimals: 0.83333 becomes 833.33, rounds to 833 and is written as 0.833.
    j["scale"] = std::round(double(step.scale) * 1000.0) / 1000.0;
    j["samples"] = painter_.multisamplingRefused() ? 1 : step.samples;
    j["software"] = painter_.softwareDriver();
    j["renderer"] = rendererName_;
    j["screen"] = {pixels_.x, pixels_.y};
    j["buffer"] = {buffer.x, buffer.y};
    j["multisamplingRefused"] = painter_.multisamplingRefused();
    j["fed"] = fedFrameTimes_;
    api_.setResolutionText(j.dump());
}

void WebRun::followSky() {
    const RenderSettings& settings = engine_->renderSettings();
    const glm::vec4 sky = settings.skybox ? settings.skybox->color : glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    // The page is touched only on a change. backdropSky_ starts at -1 in each component, so the
    // first ordinary colour, black included, is sent.
    if (sky == backdropSky_) return;
    backdropSky_ = sky;
    // The calm sky, without the game's flashes and tints.
    const SkyGradient gradient = skyGradient(sky);
    WebPage::setBackdrop(gradient.top, gradient.bottom);
}

void WebRun::finish(int status) {
    emscripten_cancel_main_loop();
    // Set before the notice below, whose statistics then carry the end and its status.
    api_.setEnded(status);
    if (status != 0)
        std::fprintf(stderr, "boxdive: --until %s: not reached after %ld frames\n", options_.untilEvent.c_str(),
                     run_->framesRun);
    WebPage::notify("ended", api_.statsText());
}

}  // namespace bd
#endif
