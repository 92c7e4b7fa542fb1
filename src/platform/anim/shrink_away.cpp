#include "platform/anim/shrink_away.h"

#include <algorithm>

#include "platform/core/world.h"
#include "platform/render/mesh_renderer.h"

namespace bd {

void ShrinkAway::setRenderer(MeshRenderer* renderer) {
    renderer_ = renderer;
    gone_ = false;
    if (renderer_) full_ = renderer_->mesh();
}

void ShrinkAway::onActivated() {
    age_ = 0.0f;
    gone_ = false;
    if (!renderer_) return;
    renderer_->setMesh(full_);
    // At full size it only counts time: that it may do out of the pass.
    world().sleepUpdatesWhile(*this, age_, delay);
}

void ShrinkAway::update() {
    // Gone to nothing, it stays so until the next activation: the rest of a flight costs nothing.
    if (!renderer_ || gone_) return;
    age_ += world().time().deltaTime;
    if (age_ <= delay) return;
    const float left = duration > 0.0f ? std::clamp(1.0f - (age_ - delay) / duration, 0.0f, 1.0f) : 0.0f;
    const float s = left * left;
    Mesh shown = full_;
    shown.size *= s;
    shown.center *= s;
    renderer_->setMesh(shown);
    gone_ = left == 0.0f;
}

}  // namespace bd
