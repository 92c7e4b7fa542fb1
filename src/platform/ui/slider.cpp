#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

namespace bd {

void Slider::setMinValue(float value) {
    if (std::isnan(value)) return;
    minValue_ = value;
    maxValue_ = std::max(maxValue_, minValue_);
    setValue(value_);
}

void Slider::setMaxValue(float value) {
    if (std::isnan(value)) return;
    maxValue_ = value;
    minValue_ = std::min(minValue_, maxValue_);
    setValue(value_);
}

void Slider::setValue(float value) {
    // NaN would poison every later step of a glide; treat it as the minimum.
    const float clamped = std::isnan(value) ? minValue_ : std::clamp(value, minValue_, maxValue_);
    if (clamped == value_) return;
    value_ = clamped;
    onValueChanged.raise(value_);
}

float Slider::normalizedValue() const {
    const float range = maxValue_ - minValue_;
    return range > 0.0f ? (value_ - minValue_) / range : 0.0f;
}

}  // namespace bd
