#pragma once
// What the whole scene is drawn with: the sky and the light, and the drawn-only touches the
// game sets each frame (a shaken view, a tint, a veil over the view, shapes of effects). None of
// these moves the camera or anything else; a run draws the same state with or without them.
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/render/drawn_effect.h"
#include "platform/render/material.h"

namespace bd {

struct RenderSettings {
    MaterialRef skybox;
    glm::vec3 lightDirection{-0.3f, -1.0f, 0.5f};
    glm::vec4 lightColor{1.0f};
    glm::vec4 ambientColor{0.4f, 0.4f, 0.45f, 1.0f};

    glm::vec3 viewOffset{0.0f};  // world units the view is drawn from away from the camera
    glm::vec3 tint{1.0f};        // multiplies the lit scene and the sky
    glm::vec3 warmth{0.0f};      // then added to them: a haze of colour over the view
    glm::vec4 veil{0.0f};        // blended over the drawn scene, under the interface
    std::vector<DrawnEffect> effects;

    void clearTouches() {
        viewOffset = glm::vec3(0.0f);
        tint = glm::vec3(1.0f);
        warmth = glm::vec3(0.0f);
        veil = glm::vec4(0.0f);
        effects.clear();
    }
};

}  // namespace bd
