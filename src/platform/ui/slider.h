#pragma once
// A bar showing a value between a minimum and a maximum.
#include <glm/vec4.hpp>

#include "platform/core/notification.h"
#include "platform/ui/ui_element.h"

namespace bd {

class Slider : public UiElement {
public:
    Slider() : UiElement(false) {}

    Notification<float> onValueChanged;

    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    // Moving one end past the other drags the other along; the value is clamped again.
    void setMinValue(float value);
    void setMaxValue(float value);
    float value() const { return value_; }
    void setValue(float value);  // clamped to min..max
    // 0 at the minimum, 1 at the maximum; 0 for an empty range.
    float normalizedValue() const;

    glm::vec4 fillColor() const { return fillColor_; }
    void setFillColor(glm::vec4 color) { fillColor_ = color; }
    bool interactable() const { return interactable_; }
    void setInteractable(bool interactable) { interactable_ = interactable; }

private:
    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    float value_ = 0.0f;
    glm::vec4 fillColor_{1.0f};
    bool interactable_ = true;
};

}  // namespace bd
