#include "hazards/innerSideColors.h"

#include <cstddef>

#include "platform/render/mesh_renderer.h"
#include "world/boxPlatformManager.h"

void applyInnerSideColor(const std::vector<bd::MeshRenderer*>& renderers, int colorIndex) {
    const boxPlatformManager* registry = boxPlatformManager::instance;
    if (!registry || colorIndex < 0 || static_cast<std::size_t>(colorIndex) >= registry->boxInnerSideMaterials.size())
        return;
    const bd::MaterialRef& color = registry->boxInnerSideMaterials[colorIndex];
    for (bd::MeshRenderer* r : renderers) {
        if (!r) continue;
        const auto& current = r->sharedMaterials();
        if (current.size() == 2)
            r->setSharedMaterial(color);
        else
            r->setSharedMaterials({color, current.size() > 1 ? current[1] : nullptr});
    }
}
