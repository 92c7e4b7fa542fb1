#pragma once
// The tower's own pieces: TNT sticks, moving groups, coins, level-up markers and the walls
// across the shaft, with the sky of each look. Sizes are in towerLayout.h.
#include "platform/core/object_template.h"
#include "platform/render/material.h"

namespace scenes {

bd::ObjectTemplate tntStickTemplate();
bd::ObjectTemplate movingGroupTemplate();
bd::ObjectTemplate coinTemplate();
bd::ObjectTemplate levelUpMarkerTemplate();
bd::ObjectTemplate wallTemplate();

bd::MaterialRef daySkyMaterial();
bd::MaterialRef nightSkyMaterial();
// The looks of a stick, its light and a coin, shared by every copy (and the level map).
bd::MaterialRef tntStickMaterial();
bd::MaterialRef tntLightMaterial();
// The same light, to pulse: drawn-only, no game code reads it.
bd::Material& tntLightLook();
bd::MaterialRef coinLookMaterial();

}  // namespace scenes
