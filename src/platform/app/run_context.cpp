/*
 * Decides when a run ends and takes its picture, for whichever backend is driving it.
 */
#include "platform/app/run_context.h"

#include <cstdio>

#include "platform/app/frame_recorder.h"
#include "platform/render/screenshot.h"

namespace bd {

bool RunContext::over() const {
    return quitByPlayer || recorder.untilReached() || (plan.frameLimit && framesRun >= *plan.frameLimit);
}

void RunContext::takePicture(glm::ivec2 pixels) {
    // Set even if the write fails; pictureError tells the two apart.
    pictureTaken = true;
    pictureError = writeScreenshot(options.screenshotFile, pixels);
    if (!pictureError.empty()) std::fprintf(stderr, "boxdive: --screenshot: %s\n", pictureError.c_str());
}

}  // namespace bd
