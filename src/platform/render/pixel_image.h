#pragma once
// A picture drawn on the CPU, for pictures made without a GPU: RGBA, 8 bits a channel, the top
// row first, (0, 0) the top-left pixel. Shapes blend by their colour's alpha and are clipped.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace bd {

class FontAtlas;

class PixelImage {
public:
    PixelImage(int width, int height, glm::vec4 background);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    // The colour at a pixel as 0..255 channels; outside the picture, all zero.
    glm::u8vec4 at(int x, int y) const;

    // Drawing stays inside this box (pixel edges) until cleared.
    void setClip(glm::vec2 min, glm::vec2 max);
    void clearClip();

    // Axis-aligned box from `min` to `max` (pixel edges).
    void fillRect(glm::vec2 min, glm::vec2 max, glm::vec4 color);
    void strokeRect(glm::vec2 min, glm::vec2 max, float width, glm::vec4 color);
    void line(glm::vec2 a, glm::vec2 b, float width, glm::vec4 color);
    void dashedLine(glm::vec2 a, glm::vec2 b, float width, float dash, glm::vec4 color);
    void disc(glm::vec2 centre, float radius, glm::vec4 color);
    void ring(glm::vec2 centre, float radius, float width, glm::vec4 color);

    // One line of text, its baseline starting at `pen`; `size` is the em size in pixels.
    // Returns the pen's x after the text. Nothing is drawn when the atlas has no font.
    float text(const FontAtlas& font, std::string_view line, float size, glm::vec2 pen, glm::vec4 color);

    // "" when written, else an error naming the file.
    std::string writePng(const std::filesystem::path& file) const;

private:
    void blend(int x, int y, glm::vec4 color, float coverage);

    int width_, height_;
    glm::ivec2 clipMin_{0}, clipMax_;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace bd
