#include "platform/app/run_plan.h"

namespace bd {
namespace {
// Without --frames or --until a headless run shows ten seconds of play.
constexpr long defaultHeadlessFrames = 600;
// --until with no --frames: a headless run gives up after this many frames rather than run forever.
constexpr long untilFrameLimit = 200000;
}  // namespace

RunPlan RunPlan::of(const CommandLine& options, bool windowed) {
    RunPlan plan;
    if (!options.screenshotFile.empty()) plan.pictureFrame = options.atFrame;
    if (options.frames)
        plan.frameLimit = options.frames;
    else if (!options.untilEvent.empty())
        plan.frameLimit = windowed ? std::nullopt : std::optional<long>(untilFrameLimit);
    else if (plan.pictureFrame)
        plan.frameLimit = *plan.pictureFrame + 1;  // nothing else to wait for once the picture is taken
    else if (!windowed)
        plan.frameLimit = defaultHeadlessFrames;
    return plan;
}

}  // namespace bd
