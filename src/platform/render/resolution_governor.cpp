/*
 * Turns a stream of frame times into moves along the list of steps. Each time counted goes into a
 * ring, which feeds a count of late frames and a run of frames with room; from these addFrame
 * steps down, steps up or takes back the last step down. moveTo empties the ring at every change,
 * so the window holds only times fed since then.
 */
#include "platform/render/resolution_governor.h"

#include <algorithm>

namespace bd {

ResolutionGovernor::ResolutionGovernor(const Tuning& tuning) : tuning_(tuning) {
    // The ring is a fixed array and next_ wraps by this length, so it must lie between 1 and
    // longestWindow. lateToFall is then held within it, or the late count could never reach it.
    tuning_.window = std::clamp(tuning_.window, 1, longestWindow);
    tuning_.lateToFall = std::clamp(tuning_.lateToFall, 1, tuning_.window);
    tuning_.roomToRise = std::max(tuning_.roomToRise, 1);
    tuning_.settleFrames = std::max(tuning_.settleFrames, 0);
    tuning_.cooldownFrames = std::max(tuning_.cooldownFrames, 0);
    tuning_.longestCooldownFrames = std::max(tuning_.longestCooldownFrames, tuning_.cooldownFrames);
    start(true);
}

ResolutionStep ResolutionGovernor::of(int step) {
    step = std::clamp(step, 0, steps - 1);
    return {scales[static_cast<std::size_t>(step)], step == 0 ? multisampledSamples : 1};
}

void ResolutionGovernor::start(bool multisampling) {
    finest_ = multisampling ? 0 : 1;
    frames_ = 0;
    blockedUntil_.fill(0);
    cooldown_.fill(tuning_.cooldownFrames);
    judging_ = false;
    holdStep_ = -1;
    holdUntil_ = 0;
    holdCooldown_ = tuning_.cooldownFrames;
    moveTo(finest_);
    // moveTo has just asked for settling frames; a fresh start counts from its first frame.
    settle_ = 0;
}

void ResolutionGovernor::moveTo(int step) {
    step_ = step;
    settle_ = tuning_.settleFrames;
    next_ = 0;
    filled_ = 0;
    late_ = 0;
    roomRun_ = 0;
}

double ResolutionGovernor::windowMedian() const {
    if (filled_ == 0) return 0.0;
    std::array<double, longestWindow> sorted = times_;
    const auto end = sorted.begin() + filled_;
    // With an even count this is the upper of the two middle times: of 20, the eleventh smallest.
    const auto middle = sorted.begin() + filled_ / 2;
    std::nth_element(sorted.begin(), middle, end);
    return *middle;
}

bool ResolutionGovernor::windowSteady() const {
    const double median = windowMedian();
    // With a median of 20 ms and the default tuning, times from 18 to 22 ms are near, and 16 of 20
    // must be.
    const auto near = std::count_if(times_.begin(), times_.begin() + filled_, [&](double ms) {
        return ms >= median * (1.0 - tuning_.steadyBand) && ms <= median * (1.0 + tuning_.steadyBand);
    });
    return static_cast<double>(near) >= tuning_.steadyShare * filled_;
}

bool ResolutionGovernor::addFrame(double ms) {
    if (!(ms > 0.0)) return false;
    ++frames_;
    if (settle_ > 0) {
        --settle_;
        return false;
    }
    double& slot = times_[static_cast<std::size_t>(next_)];
    if (filled_ == tuning_.window) {
        // The oldest time is about to be overwritten, so it leaves the late count first.
        if (isLate(slot)) --late_;
    } else {
        ++filled_;
    }
    slot = ms;
    if (isLate(ms)) ++late_;
    next_ = (next_ + 1) % tuning_.window;
    roomRun_ = ms <= tuning_.budgetMs * tuning_.roomShare ? roomRun_ + 1 : 0;

    if (judging_) {
        // No step either way until the window is full: by default 4 settling frames and 20 counted
        // ones.
        if (filled_ < tuning_.window) return false;
        judging_ = false;
        // If the median was 25 ms before, a steady 24 ms is above 23.75 and the step down is
        // undone.
        if (windowSteady() && windowMedian() > medianBefore_ * (1.0 - tuning_.leastGain)) {
            // Drawing less left the frames at the same steady pace: something else sets it. Back
            // up, as if the step down had not been, and stay there for a while, longer each time.
            const auto from = static_cast<std::size_t>(judgedFrom_);
            cooldown_[from] = cooldownBefore_;
            blockedUntil_[from] = 0;
            holdStep_ = judgedFrom_;
            holdUntil_ = frames_ + holdCooldown_;
            holdCooldown_ = std::min<long>(holdCooldown_ * 2, tuning_.longestCooldownFrames);
            moveTo(judgedFrom_);
            return true;
        }
    }

    const bool held = step_ == holdStep_ && frames_ < holdUntil_;
    if (late_ >= tuning_.lateToFall && step_ < steps - 1 && !held) {
        // The step left behind waits before it is tried again, longer each time it fails.
        const auto from = static_cast<std::size_t>(step_);
        judging_ = true;
        judgedFrom_ = step_;
        // Read before moveTo empties the window.
        medianBefore_ = windowMedian();
        cooldownBefore_ = cooldown_[from];
        blockedUntil_[from] = frames_ + cooldown_[from];
        cooldown_[from] = std::min<long>(cooldown_[from] * 2, tuning_.longestCooldownFrames);
        moveTo(step_ + 1);
        return true;
    }
    // The run goes on growing while the finer step is blocked, so the rise can come as soon as the
    // block ends.
    if (roomRun_ >= tuning_.roomToRise && step_ > finest_ &&
        frames_ >= blockedUntil_[static_cast<std::size_t>(step_ - 1)]) {
        moveTo(step_ - 1);
        return true;
    }
    return false;
}

}  // namespace bd
