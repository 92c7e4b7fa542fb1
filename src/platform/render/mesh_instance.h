#pragma once
// One drawn copy of a unit mesh: the top three rows of its model matrix (unit mesh to world),
// its colour and its glow. Laid out as the GPU reads it, one per instance.
#include <glm/vec4.hpp>

namespace bd {

struct MeshInstance {
    glm::vec4 rows[3];
    glm::vec4 color;
    float emission;
};

}  // namespace bd
