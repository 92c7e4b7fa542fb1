#pragma once
// Where one glyph lands on the screen (origin bottom left) and which part of the font atlas
// it shows: uvMin belongs to the box's bottom-left corner, uvMax to its top-right one.
#include <glm/vec2.hpp>

namespace bd {

struct GlyphQuad {
    glm::vec2 min;
    glm::vec2 max;
    glm::vec2 uvMin;
    glm::vec2 uvMax;
};

}  // namespace bd
