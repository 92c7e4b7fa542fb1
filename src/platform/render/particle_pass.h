#pragma once
// Draws the particles as round, soft, camera-facing squares in one instanced draw.
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/render/gl_program.h"
#include "platform/render/particle_simulator.h"
#include "platform/render/render_stats.h"

namespace bd {

class ParticlePass {
public:
    ParticlePass() = default;
    ~ParticlePass();
    ParticlePass(const ParticlePass&) = delete;
    ParticlePass& operator=(const ParticlePass&) = delete;

    std::string init();
    // `view` gives the camera's right and up; `viewProjection` places the squares.
    void draw(const std::vector<ParticleBillboard>& billboards, const glm::mat4& view, const glm::mat4& viewProjection,
              RenderStats& stats);

private:
    GlProgram program_;
    int viewProjection_ = -1, right_ = -1, up_ = -1;
    unsigned vertexArray_ = 0, corners_ = 0, instances_ = 0;
    std::size_t capacity_ = 0;
};

}  // namespace bd
