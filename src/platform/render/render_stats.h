#pragma once
// What one frame cost the GPU side: draw calls issued, instances and particles drawn.
namespace bd {

struct RenderStats {
    int drawCalls = 0;
    int instances = 0;
    int particles = 0;
};

}  // namespace bd
