#pragma once
// The sky behind everything: a soft vertical gradient around the sky material's colour; and the
// veil, one colour blended over the whole drawn view (a flash, a fade toward night or dread).
#include <string>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/render/gl_program.h"
#include "platform/render/render_stats.h"

namespace bd {

class SkyPass {
public:
    SkyPass() = default;
    ~SkyPass();
    SkyPass(const SkyPass&) = delete;
    SkyPass& operator=(const SkyPass&) = delete;

    std::string init();
    void draw(const glm::vec4& skyColor, const glm::vec3& tint, const glm::vec3& warmth, RenderStats& stats);
    void drawVeil(const glm::vec4& veil, RenderStats& stats);

private:
    GlProgram program_;
    GlProgram veilProgram_;
    int top_ = -1, bottom_ = -1, veil_ = -1;
    unsigned vertexArray_ = 0;
};

}  // namespace bd
