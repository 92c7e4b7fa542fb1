/*
 * Puts the renderer behind a ready flag and lets measured frame times choose its resolution. Until
 * init succeeds, both draw calls do nothing. After adaptToFrames, addFrameTime feeds the governor,
 * and applyResolution passes each change on to the renderer.
 */
#include "platform/app/frame_painter.h"

#include <cmath>

#include "platform/app/engine.h"
#include "platform/render/gles.h"
#include "platform/render/software_driver.h"
#include "platform/ui/ui_font.h"

namespace bd {

std::string FramePainter::init(const std::filesystem::path& dataFolder) {
    std::string error;
    const std::filesystem::path font = findUiFont(dataFolder, error);
    if (font.empty()) return error;
    error = renderer_.init(font);
    ready_ = error.empty();
    return error;
}

std::string FramePainter::currentRendererName() {
    const GLubyte* name = glGetString(GL_RENDERER);
    // glGetString returns null on failure, and a std::string must not be built from null.
    return name ? reinterpret_cast<const char*>(name) : "";
}

void FramePainter::adaptToFrames(Scaling scaling, const std::string& rendererName) {
    scaling_ = scaling;
    rendererName_ = rendererName;
    software_ = isSoftwareDriver(rendererName_);
    adapting_ = true;
    governor_.start(!software_);
    applyResolution();
}

bool FramePainter::addFrameTime(double ms) {
    if (!adapting_) return false;
    // Once the renderer has refused multisampling, the governor starts over the way it does for a
    // software driver; the time passed with this call is not counted.
    if (renderer_.multisamplingRefused() && governor_.finestStep() == 0) {
        governor_.start(false);
        applyResolution();
        return true;
    }
    if (!governor_.addFrame(ms)) return false;
    applyResolution();
    return true;
}

std::string FramePainter::resolutionLine() const {
    const ResolutionStep step = resolution();
    return "view " + std::to_string(static_cast<int>(std::lround(step.scale * 100.0f))) + "% " +
           std::to_string(step.samples) + "x" + (software_ ? " (software driver)" : "");
}

void FramePainter::applyResolution() {
    ResolutionStep step = governor_.current();
    // The caller already shrinks the framebuffer: at a scale of 0.5, scaling here too would leave
    // a quarter of each side. resolution() still reports the governor's own scale.
    if (scaling_ == Scaling::byCaller) step.scale = 1.0f;
    renderer_.setResolution(step);
}

void FramePainter::drawScene(Engine& engine, glm::ivec2 pixels) {
    if (!ready_) return;
    renderer_.beginFrame();
    // Scaled time: the renderer's own particles slow down with the game.
    renderer_.drawScene(engine.visibility(), engine.renderSettings(), pixels, engine.world().time().deltaTime);
}

void FramePainter::drawInterface(Engine& engine, glm::ivec2 pixels, const std::vector<std::string>& overlay) {
    if (!ready_) return;
    renderer_.drawInterface(engine.world(), engine.gui(), engine.screenSize(), pixels);
    if (!overlay.empty()) renderer_.drawOverlay(overlay, pixels);
}

}  // namespace bd
