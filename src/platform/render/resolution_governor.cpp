#include "platform/render/resolution_governor.h"

#include <algorithm>
#include <bit>

namespace bd {

ResolutionGovernor::ResolutionGovernor(const Tuning& tuning) : tuning_(tuning) {
    // The window lives in one 64-bit word.
    tuning_.window = std::clamp(tuning_.window, 1, 64);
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
    moveTo(finest_);
    settle_ = 0;
}

void ResolutionGovernor::moveTo(int step) {
    step_ = step;
    settle_ = tuning_.settleFrames;
    lateBits_ = 0;
    roomRun_ = 0;
}

bool ResolutionGovernor::addFrame(double ms) {
    if (!(ms > 0.0)) return false;
    ++frames_;
    if (settle_ > 0) {
        --settle_;
        return false;
    }
    const bool late = ms > tuning_.budgetMs * tuning_.lateShare;
    const std::uint64_t mask = tuning_.window == 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << tuning_.window) - 1;
    lateBits_ = ((lateBits_ << 1) | (late ? 1u : 0u)) & mask;
    roomRun_ = ms <= tuning_.budgetMs * tuning_.roomShare ? roomRun_ + 1 : 0;

    if (std::popcount(lateBits_) >= tuning_.lateToFall && step_ < steps - 1) {
        // The step left behind waits before it is tried again, longer each time it fails.
        const auto from = static_cast<std::size_t>(step_);
        blockedUntil_[from] = frames_ + cooldown_[from];
        cooldown_[from] = std::min<long>(cooldown_[from] * 2, tuning_.longestCooldownFrames);
        moveTo(step_ + 1);
        return true;
    }
    if (roomRun_ >= tuning_.roomToRise && step_ > finest_ &&
        frames_ >= blockedUntil_[static_cast<std::size_t>(step_ - 1)]) {
        moveTo(step_ - 1);
        return true;
    }
    return false;
}

}  // namespace bd
