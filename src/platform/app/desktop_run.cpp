/*
 * Drives a windowed run: each pass drains SDL's events, acts on what they asked for, runs the
 * frame loop, paints the interface, closes the frame's record and presents. The 3D view is drawn
 * inside runFrame through the renderer callback and the interface after it returns, so both are in
 * the back buffer before the swap. The loop, the painter and the engine's screen size share
 * `pixels`, which changes only when a resize is handled.
 */
#include "platform/app/desktop_run.h"

#include <chrono>
#include <thread>

#include <SDL2/SDL.h>

#include "platform/app/desktop_window.h"
#include "platform/app/engine.h"
#include "platform/app/frame_clock.h"
#include "platform/app/frame_loop.h"
#include "platform/app/frame_painter.h"
#include "platform/app/frame_recorder.h"
#include "platform/app/run_context.h"
#include "platform/app/run_stats.h"
#include "platform/app/window_input.h"
#include "platform/app/window_state.h"
#include "platform/ui/canvas.h"

namespace bd {
namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point t) { return std::chrono::duration<double>(t.time_since_epoch()).count(); }

// Without vsync the loop paces itself to the game's frame rate.
Clock::duration framePeriod(Engine& engine) {
    const int target = engine.world().time().targetFrameRate;
    // A target of 30 gives about 33.3 ms; zero or a negative one falls back to 60, which also
    // keeps the division sound.
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / (target > 0 ? target : 60)));
}

}  // namespace

void runDesktop(RunContext& run, DesktopWindow& window, bool feedPointer,
                const std::function<std::vector<std::string>()>& watch) {
    Engine& engine = run.engine;
    WindowState state;
    WindowInput pointer(engine.input());
    glm::ivec2 pixels = window.drawablePixels();
    pointer.setSizes(window.windowSize(), pixels);
    if (feedPointer) pointer.setTouchDevicePresent(SDL_GetNumTouchDevices() > 0);
    run.loop.setRenderer([&] { run.painter.drawScene(engine, pixels); });
    run.loop.setMaxFixedSteps(FrameLoop::interactiveMaxFixedSteps);
    // The view's resolution follows the frames' pace; the game's screen stays the drawable.
    run.painter.adaptToFrames(FramePainter::Scaling::inRenderer, FramePainter::currentRendererName());

    FrameClock clock;
    bool overlay = false;
    Clock::time_point lastStart{};
    while (!run.over()) {
        for (SDL_Event event; SDL_PollEvent(&event);) {
            state.handle(event);
            if (feedPointer) pointer.handle(event);
        }
        // Checked before anything is drawn, so a quit ends the run without one more frame.
        if (state.quitRequested()) {
            run.quitByPlayer = true;
            break;
        }
        if (state.takeOverlayToggled()) overlay = !overlay;
        if (state.takeFullscreenToggled()) window.setFullscreen(!window.fullscreen());
        if (state.takeResized()) {
            const glm::ivec2 now = window.drawablePixels();
            // An empty drawable keeps the last usable size, and an unchanged one spares the
            // canvases. The pointer's sizes are set either way, because the window's own size may
            // have changed.
            if (now.x > 0 && now.y > 0 && now != pixels) {
                pixels = now;
                engine.setScreenSize(glm::vec2(pixels));
                setScreenSizeOfCanvases(engine.world(), glm::vec2(pixels));
            }
            pointer.setSizes(window.windowSize(), pixels);
        }
        if (state.paused()) {
            // The clock and lastStart are both reset so that neither the game nor the painter's
            // pacing takes the pause for one slow frame. With a null event the wait leaves what
            // arrived in the queue for the next pass to poll, and 100 ms bounds it.
            clock.restart();
            lastStart = {};
            SDL_WaitEventTimeout(nullptr, 100);
            continue;
        }

        const long frame = run.framesRun;
        const Clock::time_point start = Clock::now();
        // The first frame, and the first after a pause, has no earlier start to measure from.
        if (lastStart != Clock::time_point{})
            run.painter.addFrameTime(std::chrono::duration<double, std::milli>(start - lastStart).count());
        lastStart = start;
        std::vector<std::string> notes = watch ? watch() : std::vector<std::string>{};
        run.loop.runFrame(clock.frameStart(seconds(start)));
        if (overlay) {
            for (std::string& line : run.stats.overlayLines(engine.world().objectCount()))
                notes.push_back(std::move(line));
            notes.push_back(run.painter.resolutionLine());
        }
        run.painter.drawInterface(engine, pixels, notes);
        // The picture comes after the interface and before the swap, which leaves the back
        // buffer's contents undefined.
        if (run.isPictureFrame(frame)) run.takePicture(pixels);
        run.recorder.endFrame(frame);
        window.present();
        // This time includes present, hence any wait for vsync, but not the sleep below.
        run.stats.addFrame(std::chrono::duration<double>(Clock::now() - start).count(), run.painter.drawCalls());
        run.stats.setHookCalls(engine.world().hookCallsLastFrame(), engine.world().hookCallsInAllFrames());
        ++run.framesRun;
        // Measured from the frame's start: at 60 a frame that took 10 ms sleeps about 6.7 ms, and
        // one that overran does not sleep at all.
        if (!window.vsync()) std::this_thread::sleep_until(start + framePeriod(engine));
    }
    // The callback holds references to this function's locals, so it must not outlive the call.
    run.loop.setRenderer(nullptr);
}

}  // namespace bd
