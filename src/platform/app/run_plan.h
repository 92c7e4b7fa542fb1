#pragma once
// When a run ends by itself, worked out from the command line.
#include <optional>

#include "platform/app/command_line.h"

namespace bd {

struct RunPlan {
    // After this many frames; none: only --until or the player closing the window end it.
    std::optional<long> frameLimit;
    // The frame whose picture --screenshot takes.
    std::optional<long> pictureFrame;

    static RunPlan of(const CommandLine& options, bool windowed);
};

}  // namespace bd
