/*
 * Looks up a palette colour in the boxPlatformManager instance and puts it on renderers. A missing
 * manager or an index outside its list gives nullptr, and applyInnerSideColor then leaves the
 * renderers as they are.
 */
#include "hazards/innerSideColors.h"

#include <cstddef>

#include "hazards/boxPlatformManager.h"
#include "platform/render/mesh_renderer.h"

const bd::MaterialRef* innerSideColor(int colorIndex) {
    const boxPlatformManager* registry = boxPlatformManager::instance;
    if (!registry || colorIndex < 0 || static_cast<std::size_t>(colorIndex) >= registry->boxInnerSideMaterials.size())
        return nullptr;
    return &registry->boxInnerSideMaterials[static_cast<std::size_t>(colorIndex)];
}

// With any slot count but two, a two-slot list is assigned: slot 1 is kept if there was one and
// null otherwise, and further slots are dropped.
void wearInnerSideColor(bd::MeshRenderer& renderer, const bd::MaterialRef& color) {
    const auto& current = renderer.sharedMaterials();
    if (current.size() == 2)
        renderer.setSharedMaterial(color);
    else
        renderer.setSharedMaterials({color, current.size() > 1 ? current[1] : nullptr});
}

void applyInnerSideColor(std::span<bd::MeshRenderer* const> renderers, int colorIndex) {
    const bd::MaterialRef* color = innerSideColor(colorIndex);
    if (!color) return;
    for (bd::MeshRenderer* r : renderers)
        if (r) wearInnerSideColor(*r, *color);
}
