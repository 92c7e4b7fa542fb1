#pragma once
#include "platform/render/mesh_renderer.h"

namespace bd {

// The character's mesh: the same renderer, posed by its animation.
class SkinnedMeshRenderer : public MeshRenderer {
public:
    using MeshRenderer::MeshRenderer;
    bool skinned() const override { return true; }
};

}  // namespace bd
