/*
 * Turns absolute clock readings into frame deltas: a 3 s stall gives 0.1 s, a repeated reading
 * 0.0001 s.
 */
#include "platform/app/frame_clock.h"

#include <algorithm>

namespace bd {

float FrameClock::frameStart(double now) {
    const bool first = !started_;
    const double elapsed = now - last_;
    last_ = now;
    started_ = true;
    if (first) return firstDelta;
    return std::clamp(static_cast<float>(elapsed), minDelta, maxDelta);
}

}  // namespace bd
