/*
 * Rasterises shapes and text on the CPU into one RGBA byte buffer. Each shape picks a box of
 * candidate pixels, derives a coverage for each from its centre, and passes it to blend, which
 * applies the clip and writes the bytes. Text takes its coverage from the font atlas instead. The
 * clip persists between calls, so a caller that sets one clears it before drawing elsewhere.
 */
#include "platform/render/pixel_image.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "platform/render/png_file.h"
#include "platform/ui/font_atlas.h"

namespace bd {
namespace {

// Clamping first makes a colour outside 0..1 saturate instead of wrapping in the byte. Rounds to
// nearest, halves up: 0.5 gives 127.5, stored as 128.
std::uint8_t channel(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

// A size below 1 is raised to 1, so the buffer is never empty: 0 by 5 becomes 1 by 5. The clip and
// buffer initialisers read width_ and height_, which must therefore stay declared before them.
PixelImage::PixelImage(int width, int height, glm::vec4 background)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      clipMax_(width_, height_),
      pixels_(std::size_t(width_) * height_ * 4) {
    for (std::size_t i = 0; i < pixels_.size(); i += 4) {
        pixels_[i] = channel(background.r);
        pixels_[i + 1] = channel(background.g);
        pixels_[i + 2] = channel(background.b);
        pixels_[i + 3] = channel(background.a);
    }
}

glm::u8vec4 PixelImage::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return glm::u8vec4(0);
    // Four bytes a pixel, row by row: in a picture 10 wide, pixel (3, 2) starts at byte (2 * 10 +
    // 3) * 4 = 92.
    const std::size_t i = (std::size_t(y) * width_ + x) * 4;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]};
}

// Replaces the previous clip rather than intersecting with it. The maximum is exclusive: 2.4 to
// 5.6 rounds to 2 and 6 and admits pixels 2 to 5. An inverted box, or one wholly outside the
// picture, admits nothing.
void PixelImage::setClip(glm::vec2 min, glm::vec2 max) {
    clipMin_ = glm::max(glm::ivec2(glm::round(min)), glm::ivec2(0));
    clipMax_ = glm::min(glm::ivec2(glm::round(max)), glm::ivec2(width_, height_));
}

void PixelImage::clearClip() {
    clipMin_ = glm::ivec2(0);
    clipMax_ = glm::ivec2(width_, height_);
}

void PixelImage::blend(int x, int y, glm::vec4 color, float coverage) {
    // This is also the bounds check for the buffer, because the clip is kept within the picture
    // wherever it is set.
    if (x < clipMin_.x || y < clipMin_.y || x >= clipMax_.x || y >= clipMax_.y) return;
    const float a = std::clamp(color.a * coverage, 0.0f, 1.0f);
    if (a <= 0.0f) return;
    const std::size_t i = (std::size_t(y) * width_ + x) * 4;
    for (int c = 0; c < 3; ++c) {
        const float under = pixels_[i + c] / 255.0f;
        pixels_[i + c] = channel(under + (color[c] - under) * a);
    }
    const float underAlpha = pixels_[i + 3] / 255.0f;
    // Alpha only moves towards opaque: a half-opaque colour over a half-opaque pixel leaves about
    // three quarters.
    pixels_[i + 3] = channel(underAlpha + (1.0f - underAlpha) * a);
}

// A pixel belongs to a box when its centre lies inside; pixel edges sit on whole numbers.
void PixelImage::fillRect(glm::vec2 min, glm::vec2 max, glm::vec4 color) {
    // The corners may come in either order. Edges from 1.4 to 3.6 round to 1 and 4 and fill
    // columns 1 to 3. Boxes sharing an edge round it alike, so they neither overlap nor leave a
    // gap.
    const int x0 = std::max(0, int(std::lround(std::min(min.x, max.x))));
    const int x1 = std::min(width_, int(std::lround(std::max(min.x, max.x))));
    const int y0 = std::max(0, int(std::lround(std::min(min.y, max.y))));
    const int y1 = std::min(height_, int(std::lround(std::max(min.y, max.y))));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) blend(x, y, color, 1.0f);
}

// The frame lies inside the box. The side strips stop short of the top and bottom ones, so a
// translucent colour is not blended twice at the corners. This relies on min being below max and
// the height being at least twice the width of the stroke.
void PixelImage::strokeRect(glm::vec2 min, glm::vec2 max, float width, glm::vec4 color) {
    fillRect(min, {max.x, min.y + width}, color);
    fillRect({min.x, max.y - width}, max, color);
    fillRect({min.x, min.y + width}, {min.x + width, max.y - width}, color);
    fillRect({max.x - width, min.y + width}, {max.x, max.y - width}, color);
}

// Distance to the segment decides coverage, with a pixel's width of soft edge.
void PixelImage::line(glm::vec2 a, glm::vec2 b, float width, glm::vec4 color) {
    const float half = width * 0.5f;
    // The extra pixel beyond the half width leaves room for the soft edge.
    const int x0 = std::max(0, int(std::floor(std::min(a.x, b.x) - half - 1)));
    const int x1 = std::min(width_ - 1, int(std::ceil(std::max(a.x, b.x) + half + 1)));
    const int y0 = std::max(0, int(std::floor(std::min(a.y, b.y) - half - 1)));
    const int y1 = std::min(height_ - 1, int(std::ceil(std::max(a.y, b.y) + half + 1)));
    const glm::vec2 ab = b - a;
    const float length2 = glm::dot(ab, ab);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const glm::vec2 p(x + 0.5f, y + 0.5f);
            // The nearest point on the segment, as a fraction from a to b. Clamping it gives the
            // line round ends; a zero-length segment uses a and becomes a dot.
            const float t = length2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / length2, 0.0f, 1.0f) : 0.0f;
            const float d = glm::length(p - (a + ab * t));
            // With width 2, a centre 0.5 from the segment is fully covered, one at 1 is half
            // covered and one at 1.5 is not covered.
            blend(x, y, color, std::clamp(half + 0.5f - d, 0.0f, 1.0f));
        }
}

void PixelImage::dashedLine(glm::vec2 a, glm::vec2 b, float width, float dash, glm::vec4 color) {
    const float length = glm::length(b - a);
    // Zero length would divide by zero below, and a dash of zero or less would keep the loop from
    // advancing.
    if (length <= 0.0f || dash <= 0.0f) return;
    const glm::vec2 step = (b - a) / length;
    // Dashes and gaps are equally long and the last dash is cut at b: length 7 with dash 3 draws 0
    // to 3 and 6 to 7. The round ends of line() reach half a width into the gaps.
    for (float s = 0.0f; s < length; s += 2.0f * dash)
        line(a + step * s, a + step * std::min(s + dash, length), width, color);
}

void PixelImage::disc(glm::vec2 centre, float radius, glm::vec4 color) {
    const int x0 = std::max(0, int(std::floor(centre.x - radius - 1)));
    const int x1 = std::min(width_ - 1, int(std::ceil(centre.x + radius + 1)));
    const int y0 = std::max(0, int(std::floor(centre.y - radius - 1)));
    const int y1 = std::min(height_ - 1, int(std::ceil(centre.y + radius + 1)));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const float d = glm::length(glm::vec2(x + 0.5f, y + 0.5f) - centre);
            // Coverage is one half exactly on the radius and fades out half a pixel beyond it.
            blend(x, y, color, std::clamp(radius + 0.5f - d, 0.0f, 1.0f));
        }
}

void PixelImage::ring(glm::vec2 centre, float radius, float width, glm::vec4 color) {
    const float half = width * 0.5f;
    const int x0 = std::max(0, int(std::floor(centre.x - radius - half - 1)));
    const int x1 = std::min(width_ - 1, int(std::ceil(centre.x + radius + half + 1)));
    const int y0 = std::max(0, int(std::floor(centre.y - radius - half - 1)));
    const int y1 = std::min(height_ - 1, int(std::ceil(centre.y + radius + half + 1)));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            // Distance to the circle itself, so the band straddles it: radius 10 and width 2 cover
            // 9 to 11.
            const float d = std::fabs(glm::length(glm::vec2(x + 0.5f, y + 0.5f) - centre) - radius);
            blend(x, y, color, std::clamp(half + 0.5f - d, 0.0f, 1.0f));
        }
}

// The atlas lays text out with y up; the picture has y down, so the layout runs on a mirrored
// pen and each glyph is mirrored back as it is copied.
float PixelImage::text(const FontAtlas& font, std::string_view line, float size, glm::vec2 pen, glm::vec4 color) {
    if (!font.loaded()) return pen.x;
    std::vector<GlyphQuad> quads;
    font.layoutLine(line, size, {pen.x, float(height_) - pen.y}, 1.0f, quads);
    const glm::ivec2 atlas = font.atlasSize();
    const auto& grey = font.pixels();
    for (const GlyphQuad& q : quads) {
        // Back to y down: in a picture 100 high, a glyph whose upper edge is at 80 starts at row
        // 20.
        const float top = float(height_) - q.max.y;
        const int x0 = int(std::floor(q.min.x)), x1 = int(std::ceil(q.max.x));
        const int y0 = int(std::floor(top)), y1 = int(std::ceil(float(height_) - q.min.y));
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const float fx = (x + 0.5f - q.min.x) / (q.max.x - q.min.x);
                const float fy = (y + 0.5f - top) / (q.max.y - q.min.y);  // 0 at the glyph's top
                // Rounding outwards takes in border pixels whose centres miss the glyph; they
                // would sample its neighbours in the atlas.
                if (fx < 0.0f || fx > 1.0f || fy < 0.0f || fy > 1.0f) continue;
                const float u = q.uvMin.x + (q.uvMax.x - q.uvMin.x) * fx;
                // Runs from uvMax.y at the glyph's top to uvMin.y at its bottom, undoing the
                // mirroring.
                const float v = q.uvMax.y + (q.uvMin.y - q.uvMax.y) * fy;
                // A coordinate of exactly 1 would index one past the last texel.
                const int ax = std::clamp(int(u * atlas.x), 0, atlas.x - 1);
                const int ay = std::clamp(int(v * atlas.y), 0, atlas.y - 1);
                blend(x, y, color, grey[std::size_t(ay) * atlas.x + ax] / 255.0f);
            }
    }
    return pen.x + font.lineWidth(line, size);
}

std::string PixelImage::writePng(const std::filesystem::path& file) const {
    return writePngFile(file, width_, height_, pixels_.data(), width_ * 4);
}

}  // namespace bd
