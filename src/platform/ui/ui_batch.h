#pragma once
// The interface of one frame as a list of triangles in screen pixels (origin bottom left):
// flat and rounded rectangles and glyphs, in drawing order, cut to the current clip.
#include <vector>

#include "platform/ui/glyph_quad.h"
#include "platform/ui/rect.h"
#include "platform/ui/ui_vertex.h"

namespace bd {

class UiBatch {
public:
    void clear();
    // Clips nest: each one cuts the one around it.
    void pushClip(const Rect& clip);
    void popClip();

    void addRect(const Rect& rect, glm::vec4 color);
    void addRoundedRect(const Rect& rect, float radius, glm::vec4 color);
    void addGlyphs(const std::vector<GlyphQuad>& glyphs, glm::vec4 color);
    // A flat triangle (a bubble's tail); not cut to the clip.
    void addTriangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec4 color);

    const std::vector<UiVertex>& vertices() const { return vertices_; }
    std::size_t quadCount() const { return vertices_.size() / 6; }

private:
    void addQuad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 color, glm::vec4 shape);

    std::vector<UiVertex> vertices_;
    std::vector<Rect> clips_;
};

}  // namespace bd
