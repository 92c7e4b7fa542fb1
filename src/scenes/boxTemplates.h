#pragma once
// Templates of the box platforms (day and night look), the end-of-level platform and its boxes,
// and the box palette. Every template builds its root switched off: nothing inside comes to
// life until the copy is handed out and switched on, so filling the pool runs no hooks.
// Sizes and places are in boxTuning.h.
#include <array>
#include <vector>

#include "hazards/brokenBoxPool.h"
#include "platform/core/object_template.h"
#include "platform/render/material.h"
#include "scenes/boxTuning.h"

namespace scenes {

bd::ObjectTemplate dayBoxPlatformTemplate();      // layer 9
bd::ObjectTemplate nightBoxPlatformTemplate();    // layer 17
bd::ObjectTemplate endOfLevelPlatformTemplate();  // layer 11
bd::ObjectTemplate dayEndOfLevelBoxTemplate();    // layer 23
bd::ObjectTemplate nightEndOfLevelBoxTemplate();  // layer 24

// A shattered version of a platform box or of an end-of-level box, of one cut (0 to 4) and
// look, for the brokenBoxPool; its root is built switched off.
bd::ObjectTemplate shatteredVersionTemplate(bool endOfLevel, bool day, int cut);
// The pool's kind for that version, and a box's five: 20 kinds in all.
inline constexpr int shatteredKinds = 4 * boxes::shatteredVersions;
brokenBoxKind shatteredKind(bool endOfLevel, bool day, int cut);
std::array<brokenBoxKind, boxes::shatteredVersions> shatteredCuts(bool endOfLevel, bool day);

// The ten box colours, colour index 0 to 9; the same shared materials on every call.
std::vector<bd::MaterialRef> boxInnerSideMaterials();
// The intact box of the day or night look, and the floor the character finishes on.
bd::MaterialRef platformBoxMaterial(bool day);
bd::MaterialRef endOfLevelFloorMaterial();

}  // namespace scenes
