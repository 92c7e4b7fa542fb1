#pragma once
// Shrinks its object's drawn mesh to nothing some time after each activation, and gives it
// back its full size on the next one. Only the mesh changes: the object's transform, and so
// whatever moves it, stays as it is.
#include "platform/core/component.h"
#include "platform/render/mesh.h"

namespace bd {

class MeshRenderer;

class ShrinkAway : public Component {
public:
    float delay = 0.5f;     // seconds at full size
    float duration = 1.0f;  // seconds from full size to nothing

    // The renderer's mesh as authored is the full size.
    void setRenderer(MeshRenderer* renderer);

protected:
    void onActivated() override;
    void update() override;

private:
    MeshRenderer* renderer_ = nullptr;
    Mesh full_;
    float age_ = 0.0f;
    bool gone_ = false;  // shown at no size since its last activation
};

}  // namespace bd
