/*
 * Limits an image's fill amount, turning NaN, which std::clamp would let through, into 0.
 */
#include "platform/ui/image.h"

#include <algorithm>
#include <cmath>

namespace bd {

void Image::setFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f); }

}  // namespace bd
