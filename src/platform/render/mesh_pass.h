#pragma once
// Draws the batches of the scene: one instanced draw per mesh kind for the opaque ones, then
// the transparent runs back to front, then the game's drawn effects, lit by one directional
// light and an ambient term.
#include <array>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/render/gl_program.h"
#include "platform/render/render_stats.h"
#include "platform/render/scene_batcher.h"

namespace bd {

struct RenderSettings;

class MeshPass {
public:
    MeshPass() = default;
    ~MeshPass();
    MeshPass(const MeshPass&) = delete;
    MeshPass& operator=(const MeshPass&) = delete;

    std::string init();
    void draw(const SceneBatcher& batches, const glm::mat4& viewProjection, const RenderSettings& settings,
              RenderStats& stats);

private:
    struct KindBuffers {
        unsigned vertexArray = 0;
        unsigned vertices = 0;
        unsigned indices = 0;
        int indexCount = 0;
    };

    void drawRun(MeshKind kind, std::size_t firstInstance, std::size_t count, RenderStats& stats);

    GlProgram program_;
    int viewProjection_ = -1, lightDirection_ = -1, lightColor_ = -1, ambient_ = -1, tint_ = -1, warmth_ = -1;
    std::array<KindBuffers, meshKindCount> kinds_{};
    unsigned instances_ = 0;
    std::size_t instanceCapacity_ = 0;
    std::vector<MeshInstance> upload_;
    std::vector<SceneBatcher::Run> effectRuns_;
    std::vector<bool> effectSeeThrough_;
};

}  // namespace bd
