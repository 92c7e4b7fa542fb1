#pragma once
// The power bar: shows the player level as a fraction of the maximum, gliding to each new
// value and turning from green (empty) to red (full).
#include "platform/core/component.h"

namespace bd {
class Animator;
class Image;
class Slider;
}  // namespace bd

class powerSliderScript : public bd::Component {
public:
    bd::Slider* slider = nullptr;
    float fillRate = 0.0f;
    float targetFillRate = 0.0f;
    bd::Animator* sliderAnimator = nullptr;

private:
    bd::RoutineHandle setFillRateRoutine;

public:
    bd::Image* fillImage = nullptr;

    const bd::OperationTable& operationTable() const override;

    // Glides from the value shown now to `targetFillRate`, replacing a glide in progress.
    void animateAndSetFillRate();

private:
    bd::Routine setFillRate();
};
