#pragma once
// The figures --stats prints at exit and the F3 overlay shows while playing.
#include <cstddef>
#include <string>
#include <vector>

namespace bd {

class RunStats {
public:
    // One frame's own cost: running, drawing and presenting it (a frame limiter's wait left out).
    void addFrame(double seconds, int drawCalls);

    long frames() const { return frames_; }
    double averageFrameMs() const;
    double worstFrameMs() const { return worstSeconds_ * 1000.0; }
    int lastDrawCalls() const { return lastDrawCalls_; }
    int worstDrawCalls() const { return worstDrawCalls_; }

    std::string summary(double gameSeconds, double wallSeconds, std::size_t liveObjects) const;
    // The overlay's lines; the frame time is smoothed over the last frames so it can be read.
    std::vector<std::string> overlayLines(std::size_t liveObjects) const;

private:
    long frames_ = 0;
    double totalSeconds_ = 0.0;
    double worstSeconds_ = 0.0;
    double smoothedSeconds_ = 0.0;
    int lastDrawCalls_ = 0;
    int worstDrawCalls_ = 0;
};

}  // namespace bd
