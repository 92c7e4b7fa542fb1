/*
 * Turns a time into a pose by finding the first key later than it and easing there from the key
 * before, or from rest.
 */
#include "platform/anim/procedural_clip.h"

#include <algorithm>

#include <glm/common.hpp>

namespace bd {
namespace {

ClipPose mix(const ClipPose& a, const ClipPose& b, float t) {
    const float s = t * t * (3.0f - 2.0f * t);  // eased in and out
    return {glm::mix(a.offset, b.offset, s), glm::mix(a.euler, b.euler, s), glm::mix(a.scale, b.scale, s)};
}

}  // namespace

ClipPose ProceduralClip::sample(float time) const {
    if (keys.empty()) return {};
    if (time <= 0.0f) return keys.front().time <= 0.0f ? keys.front().pose : ClipPose{};
    ClipPose previous{};
    float previousTime = 0.0f;
    for (const ClipKey& key : keys) {
        if (time < key.time) {
            // Keys at 0.2 and 0.6 s sampled at 0.3 s give t = 0.25, which mix eases to about 0.16.
            const float span = key.time - previousTime;
            return span > 0.0f ? mix(previous, key.pose, std::clamp((time - previousTime) / span, 0.0f, 1.0f))
                               : key.pose;
        }
        previous = key.pose;
        previousTime = key.time;
    }
    return keys.back().pose;
}

}  // namespace bd
