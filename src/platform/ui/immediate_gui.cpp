#include "platform/ui/immediate_gui.h"

#include <algorithm>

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

void ImmediateGui::add(Canvas& canvas) { canvases_.push_back(&canvas); }

void ImmediateGui::remove(Canvas& canvas) {
    if (auto it = std::find(canvases_.begin(), canvases_.end(), &canvas); it != canvases_.end()) canvases_.erase(it);
}

}  // namespace bd
