#pragma once
// A picture (or a plain colour) filling its object's rectangle. A filled image shows only the
// part from its left edge up to the fill amount.
#include <string>

#include <glm/vec4.hpp>

#include "platform/ui/ui_element.h"

namespace bd {

class Image : public UiElement {
public:
    Image() : UiElement(false) {}

    glm::vec4 color() const { return color_; }
    void setColor(glm::vec4 color) { color_ = color; }
    // Name of the picture; empty draws the plain colour.
    const std::string& picture() const { return picture_; }
    void setPicture(std::string name) { picture_ = std::move(name); }
    bool filled() const { return filled_; }
    void setFilled(bool filled) { filled_ = filled; }
    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float amount);  // clamped to 0..1

private:
    glm::vec4 color_{1.0f};
    std::string picture_;
    bool filled_ = false;
    float fillAmount_ = 1.0f;
};

}  // namespace bd
