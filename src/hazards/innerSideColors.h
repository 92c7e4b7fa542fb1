#pragma once
// The colouring every kind of box shares: palette colour colorIndex into slot 0 of a renderer,
// slot 1 keeping its look. The palette's own material is assigned, so every box of a colour
// shares one material.
#include <span>

#include "platform/render/material.h"

namespace bd {
class MeshRenderer;
}

// The palette's material for colorIndex, or nullptr when the palette has none.
const bd::MaterialRef* innerSideColor(int colorIndex);

void wearInnerSideColor(bd::MeshRenderer& renderer, const bd::MaterialRef& color);
void applyInnerSideColor(std::span<bd::MeshRenderer* const> renderers, int colorIndex);
