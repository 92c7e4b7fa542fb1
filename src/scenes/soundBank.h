#pragma once
// The game's sounds, every one synthesized from the recipes in soundBank.cpp, and how the
// sound director plays them.
#include <vector>

#include "platform/audio/sound_recipe.h"

namespace scenes::sound {

// Index of each sound in the bank.
enum Id : int { smash, crumble, coin, feverStart, feverLevel, tnt, died, landing, win, endPanel, click, count };

const std::vector<bd::SoundRecipe>& bank();

// A smash climbs a semitone for each smash since the last landing, up to an octave and a half.
inline constexpr float smashSemitonesPerStep = 1.0f;
inline constexpr int smashTopStep = 18;
// The end-of-level blast breaks hundreds of boxes a second: one crumble every few frames, its
// pitch stepping through a short cycle so that it does not drone.
inline constexpr int crumbleEveryFrames = 4;
inline constexpr float crumbleRates[] = {1.0f, 1.12f, 0.94f, 1.06f, 0.89f};
// Each fever level plays the level-up higher: a fifth above the one before.
inline constexpr float feverLevelRatePerLevel = 1.5f;
inline constexpr float coinGain = 0.7f;
inline constexpr float landingGain = 0.8f;
inline constexpr float clickGain = 0.6f;

}  // namespace scenes::sound
