/*
 * Builds a clip by adding each layer of a recipe into one buffer, then limiting the sum. A layer's
 * sample is its oscillator, smoothed by the low-pass and scaled by fade, attack, tail and gain.
 */
#include "platform/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace bd {
namespace {

// Phase counts cycles, not radians, and only its fraction matters. `noise` is the generator's
// state, carried by the caller from sample to sample.
float oscillator(Wave wave, double phase, std::uint32_t& noise) {
    const double p = phase - std::floor(phase);
    switch (wave) {
        case Wave::sine: return static_cast<float>(std::sin(2.0 * std::numbers::pi * p));
        // Rises from -1 at 0 to 1 at half a cycle, then falls back.
        case Wave::triangle: return static_cast<float>(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
        case Wave::square: return p < 0.5 ? 0.7f : -0.7f;
        case Wave::saw: return static_cast<float>(2.0 * p - 1.0) * 0.8f;
        case Wave::noise:
            // xorshift32: cheap, and the same on every machine.
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            // Dividing by 2^31 spreads the 32-bit range over 0 to 2, and the subtraction centres
            // it on zero.
            return static_cast<float>(noise) / 2147483648.0f - 1.0f;
    }
    return 0.0f;
}

void addLayer(const ToneLayer& layer, int sampleRate, std::vector<float>& out) {
    const auto rate = static_cast<double>(sampleRate);
    const auto first = static_cast<std::size_t>(std::lround(layer.delay * rate));
    const auto count = static_cast<std::size_t>(std::lround(layer.duration * rate));
    // Grows the buffer but never shrinks it, so layers may overlap or come in any order, with
    // silence in the gaps.
    if (out.size() < first + count) out.resize(first + count, 0.0f);
    // A xorshift state of zero would stay zero for good.
    std::uint32_t noise = layer.noiseSeed ? layer.noiseSeed : 1;
    // Both frequencies must be above zero. From 440 to 880 Hz this is ln 2, and spread over the
    // samples it doubles the pitch by the layer's end.
    const double glide = std::log(static_cast<double>(layer.endHz) / layer.startHz);
    // A factor of 1 makes the filter below pass each sample unchanged.
    const double smoothing =
        layer.lowpassHz > 0.0f ? 1.0 - std::exp(-2.0 * std::numbers::pi * layer.lowpassHz / rate) : 1.0;
    // The glide and the fade are exponentials: a constant factor per sample each.
    const double glideStep = std::exp(glide / static_cast<double>(count));
    const double fadeStep = std::exp(-layer.decay / static_cast<double>(count));
    double phase = 0.0, filtered = 0.0, hz = layer.startHz, fade = 1.0;
    for (std::size_t i = 0; i < count; ++i, hz *= glideStep, fade *= fadeStep) {
        const double t = static_cast<double>(i) / rate;
        double level = fade;
        if (layer.attack > 0.0f && t < layer.attack) level *= t / layer.attack;
        // The last few milliseconds go to zero, so no sound ends in a click.
        const double tail = static_cast<double>(count - i) / rate;
        // At 44100 Hz this covers the last 176 samples.
        if (tail < 0.004) level *= tail / 0.004;
        filtered += smoothing * (oscillator(layer.wave, phase, noise) - filtered);
        out[first + i] += static_cast<float>(filtered * level * layer.gain);
        // Adding up the phase step by step keeps the wave continuous while the pitch moves;
        // computing it from time and the current pitch would make it jump.
        phase += hz / rate;
    }
}

}  // namespace

std::vector<float> synthesize(const SoundRecipe& recipe, int sampleRate) {
    std::vector<float> out;
    for (const ToneLayer& layer : recipe.layers) addLayer(layer, sampleRate, out);
    // Done after all layers are in, since layers within range can still add up beyond it.
    for (float& s : out) s = std::clamp(s, -1.0f, 1.0f);
    return out;
}

}  // namespace bd
