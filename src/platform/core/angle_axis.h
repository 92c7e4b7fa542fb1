#pragma once
// glm::angleAxis on the engine's own sine and cosine (platform/core/float_math.h): the same
// quaternion, to the bit, on every platform.
#include <glm/gtc/quaternion.hpp>

#include "platform/core/float_math.h"

namespace bd {

inline glm::quat angleAxis(float radians, const glm::vec3& axis) {
    float s = 0.0f, c = 0.0f;
    floatMath::sinCos(radians * 0.5f, s, c);
    return glm::quat(c, axis * s);
}

}  // namespace bd
