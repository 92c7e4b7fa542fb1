#include "platform/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "platform/audio/float_sine.h"
#include "platform/core/wide.h"

namespace bd {
namespace {

// The last few milliseconds go to zero, so no sound ends in a click.
constexpr double tailSeconds = 0.004;

template <Wave wave, bool tamePhase>
float oscillator(double phase, std::uint32_t& noise) {
    if constexpr (wave == Wave::noise) {
        // xorshift32: cheap, and the same on every machine.
        noise ^= noise << 13;
        noise ^= noise >> 17;
        noise ^= noise << 5;
        return static_cast<float>(noise) / 2147483648.0f - 1.0f;
    } else {
        // A tame phase is at least 0 and far below 2^52: truncating it is flooring, and exact.
        const double p =
            tamePhase ? phase - static_cast<double>(static_cast<std::int64_t>(phase)) : phase - std::floor(phase);
        if constexpr (wave == Wave::sine) return sineAsFloat(2.0 * std::numbers::pi * p);
        if constexpr (wave == Wave::triangle) return static_cast<float>(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
        if constexpr (wave == Wave::square) return p < 0.5 ? 0.7f : -0.7f;
        if constexpr (wave == Wave::saw) return static_cast<float>(2.0 * p - 1.0) * 0.8f;
    }
}

// A layer's samples added to `out`, one at a time. The level is the fade, shaped by the attack
// at the start and the tail at the end; in between it is the fade alone, so the three spans
// run as three loops.
template <Wave wave, bool filteredLayer, bool gliding, bool tamePhase>
class LayerRender {
public:
    LayerRender(const ToneLayer& layer, double rate, std::size_t count)
        : layer_(layer),
          rate_(rate),
          count_(count),
          noise_(layer.noiseSeed ? layer.noiseSeed : 1),
          hz_(layer.startHz),
          gain_(layer.gain),
          attack_(layer.attack) {
        const double glide = std::log(static_cast<double>(layer.endHz) / layer.startHz);
        if constexpr (filteredLayer)
            smoothing_ =
                layer.lowpassHz > 0.0f ? 1.0 - std::exp(-2.0 * std::numbers::pi * layer.lowpassHz / rate) : 1.0;
        // The glide and the fade are exponentials: a constant factor per sample each.
        glideStep_ = std::exp(glide / static_cast<double>(count));
        fadeStep_ = std::exp(-layer.decay / static_cast<double>(count));
        // Without a glide hz stays as it starts (times 1 each sample), and so does its step.
        steadyStep_ = hz_ / rate;
    }

    void addTo(float* out) {
        // Both edges are found by the very tests the level makes: t only grows and the time
        // left only shrinks.
        std::size_t tailFrom = count_;
        while (tailFrom > 0 && static_cast<double>(count_ - (tailFrom - 1)) / rate_ < tailSeconds) --tailFrom;
        std::size_t i = 0;
        if (layer_.attack > 0.0f)
            for (; i < count_ && static_cast<double>(i) / rate_ < attack_; ++i) add(out[i], shapedLevel(i));
        for (; i < tailFrom; ++i) add(out[i], fade_);
        for (; i < count_; ++i) add(out[i], shapedLevel(i));
    }

private:
    [[gnu::always_inline]] void add(float& out, double level) {
        if constexpr (filteredLayer)
            filtered_ += smoothing_ * (oscillator<wave, tamePhase>(phase_, noise_) - filtered_);
        else
            filtered_ += oscillator<wave, tamePhase>(phase_, noise_) - filtered_;  // smoothing is 1
        out += static_cast<float>(filtered_ * level * gain_);
        // A noise layer's phase goes nowhere.
        if constexpr (wave != Wave::noise) {
            if constexpr (gliding) {
                phase_ += hz_ / rate_;
                hz_ *= glideStep_;
            } else {
                phase_ += steadyStep_;
            }
        }
        fade_ *= fadeStep_;
    }

    double shapedLevel(std::size_t i) const {
        const double t = static_cast<double>(i) / rate_;
        double level = fade_;
        if (layer_.attack > 0.0f && t < attack_) level *= t / attack_;
        const double tail = static_cast<double>(count_ - i) / rate_;
        if (tail < tailSeconds) level *= tail / tailSeconds;
        return level;
    }

    const ToneLayer& layer_;
    const double rate_;
    const std::size_t count_;
    std::uint32_t noise_;
    double hz_, gain_, attack_;
    double smoothing_ = 1.0, glideStep_ = 1.0, fadeStep_ = 1.0, steadyStep_ = 0.0;
    double phase_ = 0.0, filtered_ = 0.0, fade_ = 1.0;
};

// The fast shapes for the layers sounds are made of; anything else (a lowpass on a tone, a
// pitch of 0, a NaN) takes the shape that does every step as written.
template <Wave wave>
void renderWave(const ToneLayer& layer, double rate, std::size_t count, float* out) {
    const bool filteredLayer = layer.lowpassHz > 0.0f;
    if constexpr (wave == Wave::noise) {
        // Noise has no pitch: its phase goes nowhere.
        if (filteredLayer)
            LayerRender<wave, true, false, true>(layer, rate, count).addTo(out);
        else
            LayerRender<wave, false, false, true>(layer, rate, count).addTo(out);
    } else {
        // Phases climb from 0 by steps of at most the higher pitch over the rate.
        const double top = std::max(layer.startHz, layer.endHz);
        const bool tame =
            layer.startHz > 0.0f && layer.endHz > 0.0f && static_cast<double>(count) * top / rate < 0x1p40;
        // exp(log(end / start) / count) is exactly 1 when the pitch holds.
        const bool gliding =
            std::exp(std::log(static_cast<double>(layer.endHz) / layer.startHz) / static_cast<double>(count)) != 1.0;
        if (!tame || filteredLayer)
            LayerRender<wave, true, true, false>(layer, rate, count).addTo(out);
        else if (gliding)
            LayerRender<wave, false, true, true>(layer, rate, count).addTo(out);
        else
            LayerRender<wave, false, false, true>(layer, rate, count).addTo(out);
    }
}

struct Span {
    std::size_t first, count;
};

Span spanOf(const ToneLayer& layer, double rate) {
    return {static_cast<std::size_t>(std::lround(layer.delay * rate)),
            static_cast<std::size_t>(std::lround(layer.duration * rate))};
}

}  // namespace

std::vector<float> synthesize(const SoundRecipe& recipe, int sampleRate) {
    const auto rate = static_cast<double>(sampleRate);
    std::size_t length = 0;
    for (const ToneLayer& layer : recipe.layers) {
        const Span span = spanOf(layer, rate);
        length = std::max(length, span.first + span.count);
    }
    std::vector<float> out(length, 0.0f);
    for (const ToneLayer& layer : recipe.layers) {
        const Span span = spanOf(layer, rate);
        float* at = out.data() + span.first;
        switch (layer.wave) {
            case Wave::sine: renderWave<Wave::sine>(layer, rate, span.count, at); break;
            case Wave::triangle: renderWave<Wave::triangle>(layer, rate, span.count, at); break;
            case Wave::square: renderWave<Wave::square>(layer, rate, span.count, at); break;
            case Wave::saw: renderWave<Wave::saw>(layer, rate, span.count, at); break;
            case Wave::noise: renderWave<Wave::noise>(layer, rate, span.count, at); break;
        }
    }
    // std::clamp four at a time (min and max pick as it does, a NaN stays).
    const Float4 low = Float4::splat(-1.0f), high = Float4::splat(1.0f);
    std::size_t i = 0;
    for (; i + 4 <= out.size(); i += 4) min(high, max(low, Float4::loadUnaligned(&out[i]))).storeUnaligned(&out[i]);
    for (; i < out.size(); ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
    return out;
}

}  // namespace bd
