#pragma once
// The figures --stats prints at exit and the F3 overlay shows while playing.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/world.h"

namespace bd {

class RunStats {
public:
    // One frame's own cost: running, drawing and presenting it (a frame limiter's wait left out).
    void addFrame(double seconds, int drawCalls);

    // The hooks each pass called, in the last frame and in all frames so far.
    void setHookCalls(const World::HookCalls& lastFrame, const World::HookCalls& allFrames) {
        hookCallsLastFrame_ = lastFrame;
        hookCallsInAllFrames_ = allFrames;
    }

    long frames() const { return frames_; }
    // The first frame carries out the first scene's build.
    double firstFrameMs() const { return firstSeconds_ * 1000.0; }
    double averageFrameMs() const;
    double worstFrameMs() const { return worstSeconds_ * 1000.0; }
    int lastDrawCalls() const { return lastDrawCalls_; }
    int worstDrawCalls() const { return worstDrawCalls_; }

    // One line as ever, then the first frame's time and the hooks called per pass.
    std::string summary(double gameSeconds, double wallSeconds, std::size_t liveObjects) const;
    // The overlay's lines; the frame time is smoothed over the last frames so it can be read.
    std::vector<std::string> overlayLines(std::size_t liveObjects) const;

private:
    long frames_ = 0;
    double totalSeconds_ = 0.0;
    double worstSeconds_ = 0.0;
    double firstSeconds_ = 0.0;
    double smoothedSeconds_ = 0.0;
    int lastDrawCalls_ = 0;
    int worstDrawCalls_ = 0;
    World::HookCalls hookCallsLastFrame_;
    World::HookCalls hookCallsInAllFrames_;
};

}  // namespace bd
