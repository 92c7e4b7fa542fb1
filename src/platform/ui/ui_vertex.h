#pragma once
// One corner of an interface quad as the GPU reads it. `shape` is (fill, corner radius,
// half width, half height); for rounded fills `uv` is the offset from the quad's centre.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace bd {

enum class UiFill { solid = 0, glyph = 1, rounded = 2 };

struct UiVertex {
    glm::vec2 position;
    glm::vec2 uv;
    glm::vec4 color;
    glm::vec4 shape;
};

}  // namespace bd
