/*
 * Collects one pass's rectangles; the tint is multiplied in at recording, so later setColor calls
 * leave them unchanged.
 */
#include "platform/ui/immediate_gui.h"

namespace bd {

void ImmediateGui::beginPass(glm::vec2 screenSize) {
    screenSize_ = screenSize;
    color_ = glm::vec4(1.0f);
    draws_.clear();
    ++passCount_;
}

void ImmediateGui::drawTexture(const Rect& rect, glm::vec4 textureColor) {
    draws_.push_back({rect, textureColor * color_});
}

}  // namespace bd
