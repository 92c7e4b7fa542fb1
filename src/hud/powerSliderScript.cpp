#include "hud/powerSliderScript.h"

#include <cmath>

#include <glm/vec4.hpp>

#include "platform/render/color.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"

namespace {

using bd::colorFromHsv;

constexpr int glideSteps = 10;
constexpr double stepSeconds = 0.016;

// Green at 0 through yellow to red at 1.
glm::vec4 fillColorFor(float rate) { return colorFromHsv((120.0f - 119.0f * rate) / 360.0f, 0.95f, 0.95f); }

}  // namespace

const bd::OperationTable& powerSliderScript::operationTable() const {
    static constexpr bd::NamedRoutine routines[] = {bd::routine<&powerSliderScript::setFillRate>("setFillRate")};
    static constexpr bd::OperationTable table{{}, routines};
    return table;
}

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
