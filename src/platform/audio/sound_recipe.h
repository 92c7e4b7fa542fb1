#pragma once
// A sound described as a few synthesized layers: each an oscillator or noise whose pitch glides
// from a start to an end frequency under a short attack and an exponential fade.
#include <cstdint>
#include <vector>

namespace bd {

enum class Wave { sine, triangle, square, saw, noise };

struct ToneLayer {
    Wave wave = Wave::sine;
    float startHz = 440.0f;
    float endHz = 440.0f;  // the pitch glides exponentially from startHz to endHz
    float delay = 0.0f;    // seconds after the sound starts
    float duration = 0.1f;
    float attack = 0.005f;
    float gain = 0.5f;
    // How fast the fade falls: the level is exp(-decay * t / duration); 0 holds it flat.
    float decay = 4.0f;
    // A one-pole low-pass on the layer, 0 for none: takes the hiss off noise.
    float lowpassHz = 0.0f;
    std::uint32_t noiseSeed = 1;
};

struct SoundRecipe {
    const char* name = "";
    std::vector<ToneLayer> layers;
};

}  // namespace bd
