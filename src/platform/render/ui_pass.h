#pragma once
// Draws a UiBatch over the frame in one call: flat and rounded shapes and glyphs from the
// font atlas, blended, mapped from screen pixels onto the framebuffer.
#include <string>

#include <glm/vec2.hpp>

#include "platform/render/gl_program.h"
#include "platform/render/render_stats.h"

namespace bd {

class FontAtlas;
class UiBatch;

class UiPass {
public:
    UiPass() = default;
    ~UiPass();
    UiPass(const UiPass&) = delete;
    UiPass& operator=(const UiPass&) = delete;

    // Uploads the font's atlas once.
    std::string init(const FontAtlas& font);
    void draw(const UiBatch& batch, glm::vec2 screenSize, glm::ivec2 framebufferPixels, RenderStats& stats);

private:
    GlProgram program_;
    int screenSize_ = -1, devicePixels_ = -1, atlas_ = -1;
    unsigned vertexArray_ = 0, vertices_ = 0, texture_ = 0;
    std::size_t capacity_ = 0;
};

}  // namespace bd
