#pragma once
// The character's little moves, one clip per trigger its animator receives: a squash and
// stretch on the jump, a squash on landing, a hop and spin at the level's end, a wobbling
// dance and a flattening on death. Durations in seconds, scales and offsets in body units.
#include <vector>

#include "platform/anim/procedural_clip.h"

namespace scenes {

std::vector<bd::ProceduralClip> characterClips();

}  // namespace scenes
