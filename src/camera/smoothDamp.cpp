#include "camera/smoothDamp.h"

#include <algorithm>
#include <cmath>

glm::vec3 smoothDamp(const glm::vec3& current, const glm::vec3& goal, glm::vec3& velocity, float smoothTime,
                     float deltaTime) {
    if (!(deltaTime > 0.0f)) return current;  // a paused frame moves nothing
    // The exact solution of x'' = -w^2 x - 2w x', so the step does not depend on how the time
    // is cut into frames. A smooth time near zero would divide by zero: keep it tiny instead.
    const float omega = 2.0f / std::max(smoothTime, 1e-4f);
    const glm::vec3 gap = current - goal;
    const glm::vec3 drift = (velocity + omega * gap) * deltaTime;
    const float decay = std::exp(-omega * deltaTime);
    velocity = (velocity - omega * drift) * decay;
    return goal + (gap + drift) * decay;
}
