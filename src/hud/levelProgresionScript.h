#pragma once
// The level progress bar: how far the followed height has come down toward the level's end.
#include "platform/core/component.h"

namespace bd {
class Slider;
}

class levelProgresionScript : public bd::Component {
public:
    bd::Slider* slider = nullptr;
    float fillRate = 0.0f;
    float totalDistance = 100.0f;
    float currentDistance = 0.0f;

    void setFillRate();
};
