#pragma once
// A line of text inside its object's rectangle.
#include <string>

#include <glm/vec4.hpp>

#include "platform/ui/ui_element.h"

namespace bd {

enum class TextAlignment { topLeft, top, topRight, left, center, right, bottomLeft, bottom, bottomRight };

class Label : public UiElement {
public:
    Label() : UiElement(false) {}

    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }
    glm::vec4 color() const { return color_; }
    void setColor(glm::vec4 color) { color_ = color; }
    // In reference pixels, scaled with the canvas like every other layout value.
    float fontSize() const { return fontSize_; }
    void setFontSize(float size) { fontSize_ = size; }
    TextAlignment alignment() const { return alignment_; }
    void setAlignment(TextAlignment alignment) { alignment_ = alignment; }

private:
    std::string text_;
    glm::vec4 color_{1.0f};
    float fontSize_ = 48.0f;
    TextAlignment alignment_ = TextAlignment::center;
};

}  // namespace bd
