/*
 * Gathers each frame's cost and draw calls into running figures, then formats them as the exit
 * summary or as overlay lines. No per-frame history is kept, so the memory used does not grow with
 * the run.
 */
#include "platform/app/run_stats.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace bd {
namespace {

// Text beyond 255 characters is cut off. The values must match the format's specifiers, so 64-bit
// counts are cast to the type of %llu.
std::string formatted(const char* format, auto... values) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, values...);
    return buffer;
}

}  // namespace

void RunStats::addFrame(double seconds, int drawCalls) {
    // The first frame sets the starting value; after that each new frame weighs a tenth. From 10
    // ms, a 20 ms frame moves the figure to 11 ms.
    smoothedSeconds_ = frames_ == 0 ? seconds : smoothedSeconds_ * 0.9 + seconds * 0.1;
    if (frames_ == 0) firstSeconds_ = seconds;
    ++frames_;
    totalSeconds_ += seconds;
    worstSeconds_ = std::max(worstSeconds_, seconds);
    lastDrawCalls_ = drawCalls;
    worstDrawCalls_ = std::max(worstDrawCalls_, drawCalls);
}

double RunStats::averageFrameMs() const {
    // Zero before the first frame, which avoids a division by zero.
    return frames_ ? totalSeconds_ * 1000.0 / static_cast<double>(frames_) : 0.0;
}

std::string RunStats::summary(double gameSeconds, double wallSeconds, std::size_t liveObjects) const {
    std::string out = formatted(
        "frames %ld, game time %.3f s, wall time %.3f s, frame %.2f ms average / %.2f ms worst, "
        "draw calls %d last / %d worst, live objects %zu",
        frames_, gameSeconds, wallSeconds, averageFrameMs(), worstFrameMs(), lastDrawCalls_, worstDrawCalls_,
        liveObjects);
    out += formatted("\nfirst frame (the scene build) %.2f ms", firstFrameMs());
    out += "\nhooks called, last frame / all frames:";
    // Pointers to members let one loop read the same counter from both the last frame's figures
    // and the totals.
    const std::pair<const char*, std::uint64_t World::HookCalls::*> passes[] = {
        {"start", &World::HookCalls::starts},
        {"physics step", &World::HookCalls::fixedUpdates},
        {"every frame", &World::HookCalls::updates},
        {"late", &World::HookCalls::lateUpdates},
        {"immediate-mode", &World::HookCalls::immediateGuis}};
    for (const auto& [pass, count] : passes)
        out += formatted("%s %s %llu / %llu", pass == passes[0].first ? "" : ",", pass,
                         static_cast<unsigned long long>(hookCallsLastFrame_.*count),
                         static_cast<unsigned long long>(hookCallsInAllFrames_.*count));
    return out;
}

std::vector<std::string> RunStats::overlayLines(std::size_t liveObjects) const {
    const double ms = smoothedSeconds_ * 1000.0;
    return {formatted("frame %.1f ms", ms), formatted("draw calls %d", lastDrawCalls_),
            formatted("live objects %zu", liveObjects)};
}

}  // namespace bd
