#pragma once
// Sorts what a camera sees into batches: opaque instances by mesh kind, transparent ones back
// to front in runs of one kind. It looks only at what the visibility system finds inside the
// view; the vectors keep their room from frame to frame.
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_instance.h"

namespace bd {

class MeshRenderer;
class VisibilitySystem;

inline constexpr int meshKindCount = 7;

class SceneBatcher {
public:
    struct Run {
        MeshKind kind;
        int first;
        int count;
    };

    // Enabled renderers inside the frustum, in registration order; `view` orders the
    // transparent ones.
    void collect(VisibilitySystem& visibility, const Camera::Frustum& frustum, const glm::mat4& view);
    void clear();

    const std::vector<MeshInstance>& opaque(MeshKind kind) const { return opaque_[static_cast<int>(kind)]; }
    // Opaque instances of on-top materials, drawn last over a cleared depth.
    const std::vector<MeshInstance>& onTop(MeshKind kind) const { return onTop_[static_cast<int>(kind)]; }
    const std::vector<MeshInstance>& transparent() const { return transparent_; }
    const std::vector<Run>& transparentRuns() const { return runs_; }
    int instanceCount() const;

private:
    struct Pending {
        MeshKind kind;
        MeshInstance instance;
    };

    std::array<std::vector<MeshInstance>, meshKindCount> opaque_;
    std::array<std::vector<MeshInstance>, meshKindCount> onTop_;
    std::vector<MeshRenderer*> inside_;
    std::vector<Pending> pending_;
    std::vector<std::pair<float, std::uint32_t>> order_;
    std::vector<MeshInstance> transparent_;
    std::vector<Run> runs_;
};

}  // namespace bd
