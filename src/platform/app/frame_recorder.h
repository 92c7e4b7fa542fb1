#pragma once
// What the app does after each frame's last hook: the game's events of the frame, heard by the
// game; the --until count; and only when a trace is written, the trace line (for a run that
// fell back from the window, the narration of the frame's events).
#include <ostream>

#include "platform/app/app.h"
#include "platform/core/frame_events.h"

namespace bd {

class Engine;

class FrameRecorder {
public:
    FrameRecorder(Engine& engine, const GameHooks& hooks, const CommandLine& options, int bootstrapLoads,
                  std::ostream* trace, bool narrate);

    void endFrame(long frame);
    bool untilReached() const { return untilReached_; }
    // Each trace line reaches the file as its frame ends, for whoever follows the run from
    // outside (a window's frames come at the display's pace, so this costs nothing there).
    void flushEveryLine() { flushEveryLine_ = true; }
    // Trace lines made so far: none in a run that writes no trace.
    long linesBuilt() const { return linesBuilt_; }

private:
    Engine& engine_;
    const GameHooks& hooks_;
    const CommandLine& options_;
    int bootstrapLoads_;
    std::ostream* trace_;
    bool narrate_;
    FrameEvents frame_;  // the events of the frame being ended, taken from the world's queue
    int untilKind_;
    int untilSeen_ = 0;
    long linesBuilt_ = 0;
    bool untilReached_ = false;
    bool flushEveryLine_ = false;
};

}  // namespace bd
