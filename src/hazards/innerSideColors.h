#pragma once
// The colouring both kinds of box share: palette colour colorIndex into slot 0 of each piece
// renderer, slot 1 keeping its look. The palette's own material is assigned, so every box of a
// colour shares one material.
#include <vector>

namespace bd {
class MeshRenderer;
}

void applyInnerSideColor(const std::vector<bd::MeshRenderer*>& renderers, int colorIndex);
