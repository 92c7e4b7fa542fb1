#include "hud/levelProgresionScript.h"

#include "platform/ui/slider.h"

// A level of no depth divides by zero; the slider clamps the result, NaN to its minimum.
void levelProgresionScript::setFillRate() {
    if (slider) slider->setValue(currentDistance / totalDistance);
}
