/*
 * Keeps the clips and the voices reading them, and sums the voices into one block per mix() call.
 * Each voice holds its own fractional position, so a clip carries on across blocks until its end
 * removes the voice.
 */
#include "platform/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

namespace bd {

int AudioMixer::addClip(std::vector<float> samples) {
    clips_.push_back(std::move(samples));
    return static_cast<int>(clips_.size()) - 1;
}

void AudioMixer::play(int clip, float gain, float rate) {
    if (clip < 0 || clip >= clipCount() || gain <= 0.0f || rate <= 0.0f) return;
    // Voices are appended as they start, so the first is the oldest.
    if (voices_.size() >= maxVoices) voices_.erase(voices_.begin());
    voices_.push_back(Voice{clip, gain, rate});
}

void AudioMixer::mix(std::int16_t* out, std::size_t count, float masterGain) {
    sum_.assign(count, 0.0f);
    for (Voice& voice : voices_) {
        const std::vector<float>& samples = clips_[static_cast<std::size_t>(voice.clip)];
        // Stopping short of the last sample keeps at + 1 in range; clips of no or one sample give
        // -1 or 0 and are never read.
        const double last = static_cast<double>(samples.size()) - 1.0;
        for (std::size_t i = 0; i < count && voice.position < last; ++i) {
            const auto at = static_cast<std::size_t>(voice.position);
            const auto between = static_cast<float>(voice.position - static_cast<double>(at));
            // Position 2.25 gives three quarters of sample 2 and one quarter of sample 3.
            const float s = samples[at] + (samples[at + 1] - samples[at]) * between;
            sum_[i] += s * voice.gain;
            voice.position += voice.rate;
        }
    }
    std::erase_if(voices_, [this](const Voice& v) {
        return v.position >= static_cast<double>(clips_[static_cast<std::size_t>(v.clip)].size()) - 1.0;
    });
    for (std::size_t i = 0; i < count; ++i)
        out[i] = static_cast<std::int16_t>(std::lround(std::clamp(sum_[i] * masterGain, -1.0f, 1.0f) * 32767.0f));
}

}  // namespace bd
