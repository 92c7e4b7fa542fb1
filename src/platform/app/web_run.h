#pragma once
// A run in the browser: the engine on the page's canvas, its frames driven by the browser's
// animation frames, the page's touches and mouse as input. Nothing in it blocks: the browser
// calls frame() and gets control back at once. Browser builds only.
#include <memory>
#include <sstream>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/app/app.h"
#include "platform/app/command_line.h"
#include "platform/app/frame_clock.h"
#include "platform/app/frame_painter.h"
#include "platform/app/run_stats.h"
#include "platform/app/web_canvas.h"
#include "platform/app/web_page.h"
#include "platform/app/web_page_api.h"
#include "platform/app/web_pointer.h"

namespace bd {

class Engine;
class FrameLoop;
class FrameRecorder;
struct RunContext;

class WebRun {
public:
    WebRun(const CommandLine& options, const GameHooks& hooks);
    ~WebRun();
    WebRun(const WebRun&) = delete;
    WebRun& operator=(const WebRun&) = delete;

    // Everything up to the first frame. "" when the run can go on, else why not, with the exit
    // status in status.
    std::string start(int& status);
    // Hands the frames to the browser and leaves the caller's stack as it is for good: the
    // browser's main loop owns the rest of the page's life.
    [[noreturn]] void handOverFrames();
    void frame();

private:
    void finish(int status);
    // The frame times (measured, or a test's) into the governor, and its step onto the canvas.
    void adaptResolution(double intervalMs);
    void publishResolution();
    // The page's sides take the sky's colours when they change (day, night).
    void followSky();

    CommandLine options_;
    GameHooks hooks_;
    // Before the engine, so that they outlive it: its objects' last hooks may still vibrate, and
    // the painter lets go of its GPU objects while the context is there.
    WebCanvas canvas_;
    WebPage page_;
    WebPageApi api_;
    FramePainter painter_;
    RunStats stats_;
    FrameClock clock_;
    std::ostringstream trace_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<WebPointer> pointer_;
    std::unique_ptr<FrameLoop> loop_;
    std::unique_ptr<FrameRecorder> recorder_;
    std::unique_ptr<RunContext> run_;
    glm::ivec2 pixels_{0};
    double lastFrameStartMs_ = 0.0;
    glm::vec4 backdropSky_{-1.0f};
    std::string rendererName_;
    bool fedFrameTimes_ = false;
    bool overlay_ = false;
    bool fixedFrameTime_ = false;
};

}  // namespace bd
