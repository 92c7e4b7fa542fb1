/*
 * Splits the hue circle into six sectors; in each, one channel holds v, one holds p and the third
 * ramps between them.
 */
#pragma once
// Colours from hue, saturation and value, each 0..1 (hue wraps), opaque.
#include <cmath>

#include <glm/vec4.hpp>

namespace bd {

inline glm::vec4 colorFromHsv(float h, float s, float v) {
    const float h6 = (h - std::floor(h)) * 6.0f;
    // A hue of -1e-9 rounds to h6 = 6, which the remainder brings back to sector 0.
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

}  // namespace bd
