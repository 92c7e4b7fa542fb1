#pragma once
// The immediate-mode pass: components draw from their immediate-mode hook and the pass keeps
// this frame's commands for the window to draw afterwards (headless runs only record them).
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/ui/gui_draw.h"
#include "platform/ui/rect.h"

namespace bd {

class ImmediateGui {
public:
    // Starts a pass: the previous commands are dropped and the colour is white again.
    void beginPass(glm::vec2 screenSize);
    glm::vec2 screenSize() const { return screenSize_; }
    int passCount() const { return passCount_; }

    // The tint every following draw of the pass is multiplied by.
    void setColor(glm::vec4 color) { color_ = color; }
    glm::vec4 color() const { return color_; }

    // A texture of one solid colour stretched over `rect` (screen pixels, origin bottom left).
    void drawTexture(const Rect& rect, glm::vec4 textureColor);
    const std::vector<GuiDraw>& draws() const { return draws_; }

private:
    glm::vec2 screenSize_{0.0f};
    glm::vec4 color_{1.0f};
    std::vector<GuiDraw> draws_;
    int passCount_ = 0;
};

}  // namespace bd
