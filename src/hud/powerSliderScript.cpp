#include "hud/powerSliderScript.h"

#include <cmath>

#include <glm/vec4.hpp>

#include "platform/ui/image.h"
#include "platform/ui/slider.h"

namespace {

constexpr int glideSteps = 10;
constexpr double stepSeconds = 0.016;

glm::vec4 colorFromHsv(float h, float s, float v) {
    const float h6 = (h - std::floor(h)) * 6.0f;
    const int sector = static_cast<int>(h6) % 6;
    const float f = h6 - std::floor(h6);
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * f);
    const float t = v * (1.0f - s * (1.0f - f));
    switch (sector) {
        case 0: return {v, t, p, 1.0f};
        case 1: return {q, v, p, 1.0f};
        case 2: return {p, v, t, 1.0f};
        case 3: return {p, q, v, 1.0f};
        case 4: return {t, p, v, 1.0f};
        default: return {v, p, q, 1.0f};
    }
}

// Green at 0 through yellow to red at 1.
glm::vec4 fillColorFor(float rate) { return colorFromHsv((120.0f - 119.0f * rate) / 360.0f, 0.95f, 0.95f); }

}  // namespace

powerSliderScript::powerSliderScript() { defineRoutine("setFillRate", [this] { return setFillRate(); }); }

void powerSliderScript::animateAndSetFillRate() {
    if (setFillRateRoutine) {
        stopRoutine(setFillRateRoutine);
        setFillRateRoutine = {};
    }
    setFillRateRoutine = startRoutine(setFillRate());
}

bd::Routine powerSliderScript::setFillRate() {
    // An interrupted glide leaves fillRate where it was: the new one starts from there.
    const float step = (targetFillRate - fillRate) / static_cast<float>(glideSteps);
    int counter = 0;
    while (true) {
        co_await bd::WaitSeconds{stepSeconds};
        fillRate += step;
        if (slider) slider->setValue(fillRate);
        // The colour follows each step; the exact target set below keeps the last step's colour.
        if (fillImage) fillImage->setColor(fillColorFor(fillRate));
        if (counter >= glideSteps) {
            fillRate = targetFillRate;
            if (slider) slider->setValue(targetFillRate);
            co_return;
        }
        ++counter;
    }
}
