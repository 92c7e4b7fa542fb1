/*
 * Steps the frame loop with a constant delta until the run is over, timing each frame by the
 * steady clock. While a picture is still due, the scene is drawn inside the loop's render step and
 * the interface after the frame, when the immediate-mode pass has filled it. Once the picture is
 * taken, the remaining frames run undrawn and report 0 draw calls.
 */
#include "platform/app/headless_run.h"

#include <chrono>

#include "platform/app/engine.h"
#include "platform/app/frame_loop.h"
#include "platform/app/frame_painter.h"
#include "platform/app/frame_recorder.h"
#include "platform/app/run_context.h"
#include "platform/app/run_stats.h"
#include "platform/render/offscreen_context.h"

namespace bd {

void runHeadless(RunContext& run, const OffscreenContext* offscreen) {
    Engine& engine = run.engine;
    const glm::ivec2 pixels(engine.screenSize());
    // Drawing every frame up to the picture keeps what builds up over frames (particles) as
    // the window would show it.
    bool drawing = offscreen && run.painter.ready();
    if (drawing)
        run.loop.setRenderer([&] {
            offscreen->bind();
            run.painter.drawScene(engine, pixels);
        });
    const auto dt = static_cast<float>(run.options.dt);
    // Frames count from 0, so a limit of 600 runs frames 0 to 599.
    for (; !run.over(); ++run.framesRun) {
        const long frame = run.framesRun;
        const auto start = std::chrono::steady_clock::now();
        run.loop.runFrame(dt);
        int drawCalls = 0;
        if (drawing) {
            run.painter.drawInterface(engine, pixels, {});
            drawCalls = run.painter.drawCalls();
        }
        if (drawing && run.isPictureFrame(frame)) {
            // Resolved before the picture is read back from the framebuffer.
            offscreen->resolve();
            run.takePicture(pixels);
            run.loop.setRenderer(nullptr);
            drawing = false;
        }
        run.recorder.endFrame(frame);
        run.stats.addFrame(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), drawCalls);
        run.stats.setHookCalls(engine.world().hookCallsLastFrame(), engine.world().hookCallsInAllFrames());
    }
}

}  // namespace bd
