#pragma once
// Renders a recipe to mono samples in [-1, 1]. Deterministic: noise comes from the layer's own
// seed, never from the game's random generator.
#include <vector>

#include "platform/audio/sound_recipe.h"

namespace bd {

std::vector<float> synthesize(const SoundRecipe& recipe, int sampleRate);

}  // namespace bd
