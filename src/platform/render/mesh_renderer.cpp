/*
 * Keeps a renderer's mesh, materials and colour override, and registers it with the world's
 * visibility system while it is active. A changed mesh is reported there because the bounds depend
 * on it; colours and materials are not.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/render/placed_bounds.h"
#include "platform/render/visibility_system.h"

namespace bd {

void MeshRenderer::setMesh(const Mesh& mesh) {
    // The same mesh again (a look that has finished animating) is no news for the bounds.
    if (mesh == mesh_) return;
    mesh_ = mesh;
    if (visibility_) visibility_->boundsChanged(*this);
}

// Replaces only the first slot; further materials stay as they are.
void MeshRenderer::setSharedMaterial(MaterialRef material) {
    if (materials_.empty())
        materials_.push_back(std::move(material));
    else
        materials_[0] = std::move(material);
}

glm::vec4 MeshRenderer::shownColor() const {
    const glm::vec4 base = materials_.empty() || !materials_[0] ? glm::vec4(1.0f) : materials_[0]->color;
    return override_.getColor(base);
}

void MeshRenderer::worldBounds(glm::vec3& min, glm::vec3& max) const {
    placedBounds(transform().localToWorld(), mesh_, min, max);
}

void MeshRenderer::onActivated() {
    // The world may have no such service; the null pointer then turns later notifications off.
    visibility_ = world().service<VisibilitySystem>();
    if (visibility_) visibility_->add(*this);
}

void MeshRenderer::onDeactivated() {
    if (visibility_) {
        World& w = world();
        if (w.tearingDown())
            visibility_->removeInTeardown(*this, w);
        else
            visibility_->remove(*this);
    }
    // Cleared last, since the removal above still needs it.
    visibility_ = nullptr;
    visible_ = false;
}

}  // namespace bd
