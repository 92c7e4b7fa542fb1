#pragma once
// The sky's two colours around its material's colour: deeper overhead, paler toward the
// horizon. The sky pass draws them; a page paints its sides with them.
#include <glm/common.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace bd {

struct SkyGradient {
    glm::vec3 top{0.0f};
    glm::vec3 bottom{0.0f};
};

inline SkyGradient skyGradient(const glm::vec4& skyColor, const glm::vec3& tint = glm::vec3(1.0f),
                               const glm::vec3& warmth = glm::vec3(0.0f)) {
    const glm::vec3 c{skyColor};
    return {glm::min(c * 0.85f * tint + warmth, glm::vec3(1.0f)),
            glm::min(glm::mix(c, glm::vec3(1.0f), 0.25f) * tint + warmth, glm::vec3(1.0f))};
}

}  // namespace bd
