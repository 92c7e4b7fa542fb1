/*
 * Gathers the frame's shapes as plain triangles without indices. Rectangles and glyphs go through
 * addQuad(), which drops what cannot be seen, cuts the rest to the innermost clip and writes six
 * vertices; the fill kind travels in each vertex, so all kinds share one list.
 */
#include "platform/ui/ui_batch.h"

#include <algorithm>

#include <glm/common.hpp>

namespace bd {

void UiBatch::clear() {
    // Clips left on the stack go too, so none reaches the next frame.
    vertices_.clear();
    clips_.clear();
}

void UiBatch::pushClip(const Rect& clip) {
    Rect c = clip;
    if (!clips_.empty()) {
        const Rect& outer = clips_.back();
        const glm::vec2 lo = glm::max(c.min(), outer.min());
        // Clips that do not meet become empty rather than negative: 150..200 inside 0..100 gives
        // 150..150, and addQuad() then drops everything. Each stored clip is already cut by those
        // around it, so only the last one needs testing.
        const glm::vec2 hi = glm::max(glm::min(c.max(), outer.max()), lo);
        c = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
    clips_.push_back(c);
}

void UiBatch::popClip() {
    if (!clips_.empty()) clips_.pop_back();
}

void UiBatch::addQuad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 color,
                      glm::vec4 shape) {
    if (color.a <= 0.0f || max.x <= min.x || max.y <= min.y) return;
    if (!clips_.empty()) {
        // Cut the corners to the clip; texture coordinates follow linearly.
        const Rect& c = clips_.back();
        const glm::vec2 lo = glm::max(min, c.min());
        const glm::vec2 hi = glm::min(max, c.max());
        if (hi.x <= lo.x || hi.y <= lo.y) return;
        const glm::vec2 span = max - min;
        const glm::vec2 uvSpan = uvMax - uvMin;
        // uvMax goes first because both lines need the uncut uvMin. A quad 0..10 with uv 0..1, cut
        // to 2..6, gets uv 0.2..0.6.
        uvMax = uvMin + uvSpan * (hi - min) / span;
        uvMin = uvMin + uvSpan * (lo - min) / span;
        min = lo;
        max = hi;
    }
    const UiVertex a{min, uvMin, color, shape};
    const UiVertex b{{max.x, min.y}, {uvMax.x, uvMin.y}, color, shape};
    const UiVertex c{max, uvMax, color, shape};
    const UiVertex d{{min.x, max.y}, {uvMin.x, uvMax.y}, color, shape};
    for (const UiVertex& v : {a, b, c, a, c, d}) vertices_.push_back(v);
}

void UiBatch::addRect(const Rect& rect, glm::vec4 color) {
    addQuad(rect.min(), rect.max(), {0, 0}, {0, 0}, color, {float(UiFill::solid), 0, 0, 0});
}

void UiBatch::addRoundedRect(const Rect& rect, float radius, glm::vec4 color) {
    const glm::vec2 half = rect.size() * 0.5f;
    // A radius beyond half the shorter side is cut down: 30 on a 100 by 40 rectangle becomes 20.
    const float r = std::clamp(radius, 0.0f, std::min(half.x, half.y));
    addQuad(rect.min(), rect.max(), -half, half, color, {float(UiFill::rounded), r, half.x, half.y});
}

void UiBatch::addTriangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec4 color) {
    if (color.a <= 0.0f) return;
    const glm::vec4 shape{float(UiFill::solid), 0, 0, 0};
    for (glm::vec2 p : {a, b, c}) vertices_.push_back(UiVertex{p, {0, 0}, color, shape});
}

void UiBatch::addGlyphs(const std::vector<GlyphQuad>& glyphs, glm::vec4 color) {
    for (const GlyphQuad& g : glyphs) addQuad(g.min, g.max, g.uvMin, g.uvMax, color, {float(UiFill::glyph), 0, 0, 0});
}

}  // namespace bd
