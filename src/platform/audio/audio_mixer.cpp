#include "platform/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/wide.h"

namespace bd {
namespace {

// Sums mixed at a time, on the stack.
constexpr std::size_t blockSize = 256;

std::int16_t toSample(float sum, float masterGain) {
    return static_cast<std::int16_t>(std::lround(std::clamp(sum * masterGain, -1.0f, 1.0f) * 32767.0f));
}

// toSample four at a time. Adding just under a half with the value's sign and truncating
// rounds as lround does, halves away from zero, for every float below 2^23 in size (checked
// over all of them): the sum reaches the next whole number only from a half or above. A NaN
// sum gives 0, as lround's LONG_MIN does in 16 bits.
void toSamples(const float* sums, std::size_t count, float masterGain, std::int16_t* out) {
    const Float4 gain = Float4::splat(masterGain), low = Float4::splat(-1.0f), high = Float4::splat(1.0f),
                 fullScale = Float4::splat(32767.0f), sign = Float4::splatBits(0x80000000u),
                 underHalf = Float4::splat(0.49999997f);
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        // min and max pick as std::clamp does: a NaN stays a NaN.
        const Float4 scaled = min(high, max(low, Float4::load(sums + i) * gain)) * fullScale;
        (scaled + ((scaled & sign) | underHalf)).storeInt16(out + i);
    }
    for (; i < count; ++i) out[i] = toSample(sums[i], masterGain);
}

bool plainSamples(const std::vector<float>& samples) {
    const Float4 limit = Float4::splat(0x1p126f), magnitude = Float4::splatBits(0x7fffffffu);
    Float4 within = Float4::splatBits(0xffffffffu);
    std::size_t i = 0;
    // A NaN is never within.
    for (; i + 4 <= samples.size(); i += 4)
        within = within & ((Float4::loadUnaligned(&samples[i]) & magnitude) <= limit);
    bool plain = signs(within) == 0xfu;
    for (; i < samples.size(); ++i) plain = plain && std::abs(samples[i]) <= 0x1p126f;
    return plain;
}

}  // namespace

int AudioMixer::addClip(std::vector<float> samples) {
    const bool plain = plainSamples(samples);
    clips_.push_back(Clip{std::move(samples), plain});
    return static_cast<int>(clips_.size()) - 1;
}

void AudioMixer::play(int clip, float gain, float rate) {
    if (clip < 0 || clip >= clipCount() || gain <= 0.0f || rate <= 0.0f) return;
    // Voices are appended as they start, so the first is the oldest.
    if (voices_.size() >= maxVoices) voices_.erase(voices_.begin());
    voices_.push_back(Voice{clip, gain, rate});
}

void AudioMixer::addVoice(Voice& voice, float* sums, std::size_t count) const {
    const Clip& clip = clips_[static_cast<std::size_t>(voice.clip)];
    const float* samples = clip.samples.data();
    const double last = static_cast<double>(clip.samples.size()) - 1.0;
    double position = voice.position;
    if (!(position < last)) return;
    if (voice.rate == 1.0 && clip.plain) {
        // Whole positions from 0 on: the interpolation adds nothing, so the samples as they
        // are, four at a time.
        const auto at = static_cast<std::size_t>(position);
        const std::size_t n = std::min(count, static_cast<std::size_t>(last - position));
        const float gain = voice.gain;
        const Float4 gains = Float4::splat(gain);
        std::size_t i = 0;
        for (; i + 4 <= n; i += 4)
            (Float4::load(sums + i) + Float4::loadUnaligned(samples + at + i) * gains).store(sums + i);
        for (; i < n; ++i) sums[i] += samples[at + i] * gain;
        voice.position = position + static_cast<double>(n);
        return;
    }
    const float gain = voice.gain;
    const double rate = voice.rate;
    auto add = [&](std::size_t i) {
        // Positions run from 0 up to `last`: truncating is flooring, and exact both ways.
        const auto at = static_cast<std::int64_t>(position);
        const auto between = static_cast<float>(position - static_cast<double>(at));
        const float* pair = samples + at;
        sums[i] += (pair[0] + (pair[1] - pair[0]) * between) * gain;
        position += rate;
    };
    // The steps that surely stay a whole sample short of `last` (the sums' rounding, over a
    // block's steps, is far below that) need no test.
    const double room = std::floor((last - 1.0 - position) / rate);
    const std::size_t sure = room > 0.0 ? static_cast<std::size_t>(std::min(room, static_cast<double>(count))) : 0;
    std::size_t i = 0;
    for (; i < sure; ++i) add(i);
    for (; i < count && position < last; ++i) add(i);
    voice.position = position;
}

void AudioMixer::mix(std::int16_t* out, std::size_t count, float masterGain) {
    // Silence: lround(clamp(0 * masterGain, -1, 1) * 32767) is 0 whatever the gain.
    if (voices_.empty()) {
        std::fill_n(out, count, std::int16_t{0});
        return;
    }
    alignas(16) float sums[blockSize];
    for (std::size_t done = 0; done < count; done += blockSize) {
        const std::size_t n = std::min(blockSize, count - done);
        std::fill_n(sums, n, 0.0f);
        for (Voice& voice : voices_) addVoice(voice, sums, n);
        toSamples(sums, n, masterGain, out + done);
    }
    std::erase_if(voices_, [this](const Voice& v) {
        return v.position >= static_cast<double>(clips_[static_cast<std::size_t>(v.clip)].samples.size()) - 1.0;
    });
}

}  // namespace bd
