#pragma once
// The pieces of one run that every backend drives the same way.
#include <string>

#include <glm/vec2.hpp>

#include "platform/app/command_line.h"
#include "platform/app/run_plan.h"

namespace bd {

class Engine;
class FrameLoop;
class FrameRecorder;
class FramePainter;
class RunStats;

struct RunContext {
    const CommandLine& options;
    Engine& engine;
    FrameLoop& loop;
    FrameRecorder& recorder;
    RunStats& stats;
    FramePainter& painter;
    RunPlan plan;

    long framesRun = 0;
    bool quitByPlayer = false;
    bool pictureTaken = false;
    std::string pictureError;

    bool over() const;
    bool isPictureFrame(long frame) const { return plan.pictureFrame && *plan.pictureFrame == frame; }
    // Reads back what the current framebuffer holds; an error is printed at once and kept.
    void takePicture(glm::ivec2 pixels);
};

}  // namespace bd
