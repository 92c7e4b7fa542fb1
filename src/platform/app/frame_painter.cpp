/*
 * Wraps the renderer behind a ready flag: until init succeeds, both draw calls do nothing. The
 * scene call begins the renderer's frame, so it comes before the interface call of the same frame.
 */
#include "platform/app/frame_painter.h"

#include "platform/app/engine.h"
#include "platform/ui/ui_font.h"

namespace bd {

std::string FramePainter::init(const std::filesystem::path& dataFolder) {
    std::string error;
    const std::filesystem::path font = findUiFont(dataFolder, error);
    // An empty path means no font was found, and the reason is then in `error`.
    if (font.empty()) return error;
    error = renderer_.init(font);
    ready_ = error.empty();
    return error;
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
