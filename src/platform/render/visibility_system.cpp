#include "platform/render/visibility_system.h"

#include <algorithm>

#include "platform/core/scene_object.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"

namespace bd {

void VisibilitySystem::add(MeshRenderer& renderer) { renderers_.push_back(&renderer); }

void VisibilitySystem::remove(MeshRenderer& renderer) {
    // Swap-remove: renderers come and go by the thousand in the end-of-level blast.
    auto it = std::find(renderers_.rbegin(), renderers_.rend(), &renderer);
    if (it == renderers_.rend()) return;
    *it = renderers_.back();
    renderers_.pop_back();
    // Leaving during the telling pass: blank it rather than shift the ones still to be told.
    std::replace(leaving_.begin(), leaving_.end(), &renderer, static_cast<MeshRenderer*>(nullptr));
}

void VisibilitySystem::add(Camera& camera) { cameras_.push_back(&camera); }
void VisibilitySystem::remove(Camera& camera) { std::erase(cameras_, &camera); }

void VisibilitySystem::add(ParticleSystem& particles) { particleSystems_.push_back(&particles); }

void VisibilitySystem::remove(ParticleSystem& particles) {
    auto it = std::find(particleSystems_.rbegin(), particleSystems_.rend(), &particles);
    if (it == particleSystems_.rend()) return;
    *it = particleSystems_.back();
    particleSystems_.pop_back();
}

void VisibilitySystem::update() {
    leaving_.clear();
    // Each camera's view once per pass, not once per renderer.
    frusta_.clear();
    for (const Camera* c : cameras_)
        if (c->enabled()) frusta_.push_back(c->frustum());
    for (MeshRenderer* r : renderers_) {
        bool seen = false;
        if (r->enabled()) {
            glm::vec3 min, max;
            r->worldBounds(min, max);
            for (const Camera::Frustum& f : frusta_)
                if (Camera::inside(f, min, max)) {
                    seen = true;
                    break;
                }
        }
        if (r->visible_ && !seen) leaving_.push_back(r);
        r->visible_ = seen;
    }
    // Tell after the pass: a handler may switch its renderer off, which changes the list.
    for (std::size_t i = 0; i < leaving_.size(); ++i) {
        MeshRenderer* r = leaving_[i];
        if (!r) continue;
        SceneObject& object = r->sceneObject();
        for (std::size_t k = 0; k < object.components().size() && object.activeInHierarchy(); ++k)
            object.components()[k]->onBecameInvisible();
    }
    leaving_.clear();
}

}  // namespace bd
