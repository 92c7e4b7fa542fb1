#pragma once
// What the whole scene is drawn with: the sky and the light.
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/render/material.h"

namespace bd {

struct RenderSettings {
    MaterialRef skybox;
    glm::vec3 lightDirection{-0.3f, -1.0f, 0.5f};
    glm::vec4 lightColor{1.0f};
    glm::vec4 ambientColor{0.4f, 0.4f, 0.45f, 1.0f};
};

}  // namespace bd
