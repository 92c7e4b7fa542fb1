#pragma once
// A shape the game draws for one frame only, never a scene object: a flash, a ring, a piece of
// confetti. It has no collider and no transform, so drawing it can change nothing that moves.
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "platform/render/mesh.h"

namespace bd {

struct DrawnEffect {
    MeshKind kind = MeshKind::sphere;
    glm::mat4 model{1.0f};  // unit mesh -> world
    glm::vec4 color{1.0f};  // alpha blended over the scene
    float emission = 1.0f;
    bool seeThrough = false;  // drawn over whatever stands in front of it (a glow, a fireball)
};

}  // namespace bd
