#pragma once
// The sky behind everything: a soft vertical gradient around the sky material's colour.
#include <string>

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
    void draw(const glm::vec4& skyColor, RenderStats& stats);

private:
    GlProgram program_;
    int top_ = -1, bottom_ = -1;
    unsigned vertexArray_ = 0;
};

}  // namespace bd
