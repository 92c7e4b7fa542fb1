#pragma once
// Draws a mesh with a list of shared materials. Enabling and disabling the component shows and
// hides it. It is seen (or not) by the cameras through the visibility system.
#include <cstdint>
#include <vector>

#include "platform/core/block_allocator.h"
#include "platform/core/component.h"
#include "platform/render/material.h"
#include "platform/render/material_override.h"
#include "platform/render/mesh.h"

namespace bd {

class VisibilitySystem;

class MeshRenderer : public Component {
public:
    using Materials = std::vector<MaterialRef, BlockAllocator<MaterialRef>>;

    MeshRenderer() = default;
    MeshRenderer(Mesh mesh, MaterialRef material) : mesh_(mesh), materials_{std::move(material)} {}

    const Mesh& mesh() const { return mesh_; }
    void setMesh(const Mesh& mesh);

    const Materials& sharedMaterials() const { return materials_; }
    void setSharedMaterials(Materials materials) { materials_ = std::move(materials); }
    MaterialRef sharedMaterial() const { return materials_.empty() ? nullptr : materials_[0]; }
    void setSharedMaterial(MaterialRef material);

    const MaterialOverride& propertyBlock() const { return override_; }
    void getPropertyBlock(MaterialOverride& out) const { out = override_; }
    void setPropertyBlock(const MaterialOverride& block) { override_ = block; }
    // The colour this renderer shows: the override, else its first material's.
    glm::vec4 shownColor() const;

    // World-space bounds of the mesh.
    void worldBounds(glm::vec3& min, glm::vec3& max) const;
    bool isVisible() const { return visible_; }

    virtual bool skinned() const { return false; }

protected:
    void onActivated() override;
    void onDeactivated() override;

private:
    friend class VisibilitySystem;

    Mesh mesh_;
    Materials materials_;
    MaterialOverride override_;
    bool visible_ = false;
    VisibilitySystem* visibility_ = nullptr;
    std::uint32_t visibilityHandle_ = 0;  // the system's name for it while registered
};

}  // namespace bd
