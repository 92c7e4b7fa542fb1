#include "platform/render/mesh_renderer.h"

#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/render/visibility_system.h"

namespace bd {

void MeshRenderer::setMesh(const Mesh& mesh) {
    mesh_ = mesh;
    if (visibility_) visibility_->boundsChanged(*this);
}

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
    // Transform the box's centre and its half extents by the absolute matrix: exact for the
    // box, a tight enough cover for the rounder meshes.
    const glm::mat4& m = transform().localToWorld();
    const glm::vec3 c = glm::vec3(m * glm::vec4(mesh_.center, 1.0f));
    const glm::vec3 h = mesh_.size * 0.5f;
    glm::vec3 e{0.0f};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) e[row] += std::abs(m[col][row]) * h[col];
    min = c - e;
    max = c + e;
}

void MeshRenderer::onActivated() {
    visibility_ = world().service<VisibilitySystem>();
    if (visibility_) visibility_->add(*this);
}

void MeshRenderer::onDeactivated() {
    if (visibility_) visibility_->remove(*this);
    visibility_ = nullptr;
    visible_ = false;
}

}  // namespace bd
