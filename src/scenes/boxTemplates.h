#pragma once
// Templates of the box platforms (day and night look), the end-of-level platform and its boxes,
// and the box palette. Every template builds its root switched off: nothing inside comes to
// life until the copy is handed out and switched on, so filling the pool runs no hooks.
// Sizes and places are in boxTuning.h.
#include <vector>

#include "platform/core/object_template.h"
#include "platform/render/material.h"

namespace scenes {

bd::ObjectTemplate dayBoxPlatformTemplate();        // layer 9
bd::ObjectTemplate nightBoxPlatformTemplate();      // layer 17
bd::ObjectTemplate endOfLevelPlatformTemplate();    // layer 11
bd::ObjectTemplate dayEndOfLevelBoxTemplate();      // layer 23
bd::ObjectTemplate nightEndOfLevelBoxTemplate();    // layer 24

// The ten box colours, colour index 0 to 9; the same shared materials on every call.
std::vector<bd::MaterialRef> boxInnerSideMaterials();

}  // namespace scenes
