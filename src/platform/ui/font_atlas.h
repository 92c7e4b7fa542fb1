#pragma once
// A TrueType font baked once into one grey atlas at a few sizes, and the text layout that
// uses it: lines, word wrapping inside a box, the nine alignments. Sizes are em sizes in
// pixels; the atlas size closest to the size on the device is the one shown.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/ui/glyph_quad.h"
#include "platform/ui/label.h"
#include "platform/ui/rect.h"

namespace bd {

class FontAtlas {
public:
    FontAtlas();
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // "" when baked, else what is wrong, naming the file.
    std::string load(const std::filesystem::path& file);
    bool loaded() const { return !sizes_.empty(); }

    glm::ivec2 atlasSize() const { return atlasSize_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }

    float ascent(float size) const { return ascent_ * size; }
    float descent(float size) const { return descent_ * size; }  // below the baseline, negative
    float lineHeight(float size) const { return lineHeight_ * size; }
    float lineWidth(std::string_view line, float size) const;

    // One line with its baseline starting at `pen`. `devicePixels` is how many device pixels
    // one unit of `size` covers, to pick the sharpest baked size.
    void layoutLine(std::string_view line, float size, glm::vec2 pen, float devicePixels,
                    std::vector<GlyphQuad>& out) const;
    // Text broken into lines at '\n' and, where a line is wider than the box, between words;
    // placed inside `box` by `alignment`.
    void layoutText(std::string_view text, float size, const Rect& box, TextAlignment alignment, float devicePixels,
                    std::vector<GlyphQuad>& out) const;

    // Lines of text as layoutText breaks them (views into `text`).
    void wrap(std::string_view text, float size, float width, std::vector<std::string_view>& lines) const;

private:
    struct Baked;
    const Baked& bakedFor(float devicePixelSize) const;
    int glyphSlot(std::uint32_t codepoint) const;

    std::vector<std::uint8_t> fontData_;
    std::vector<Baked> sizes_;
    std::vector<std::uint8_t> pixels_;
    glm::ivec2 atlasSize_{0};
    float ascent_ = 0.0f, descent_ = 0.0f, lineHeight_ = 0.0f;  // per unit of em size
    std::vector<float> advances_;                               // per glyph slot, per unit of em size
    mutable std::vector<std::string_view> lines_;               // room kept between layouts
};

}  // namespace bd
