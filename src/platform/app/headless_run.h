#pragma once
// Runs the frames of a run without a window, each with the fixed --dt, as fast as it can.
// With a picture to take, the frames up to it are drawn into the offscreen context.
namespace bd {

struct RunContext;
class OffscreenContext;

void runHeadless(RunContext& run, const OffscreenContext* offscreen);

}  // namespace bd
