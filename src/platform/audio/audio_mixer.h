#pragma once
// Plays clips on voices and mixes them into 16-bit samples. A voice reads its clip at a rate
// (2 is an octave up), interpolating between samples.
#include <cstdint>
#include <vector>

namespace bd {

class AudioMixer {
public:
    // A clip is mono samples in [-1, 1] at the mixer's sample rate. Returns its index.
    int addClip(std::vector<float> samples);
    const std::vector<float>& clip(int index) const { return clips_[static_cast<std::size_t>(index)]; }
    int clipCount() const { return static_cast<int>(clips_.size()); }

    // Past this many voices the oldest one is cut: a shower of events stays a sound, not noise.
    static constexpr std::size_t maxVoices = 24;
    void play(int clip, float gain, float rate);
    void stopAll() { voices_.clear(); }
    std::size_t voicesPlaying() const { return voices_.size(); }

    // Mixes the next `count` samples, each voice scaled by `masterGain`.
    void mix(std::int16_t* out, std::size_t count, float masterGain);

private:
    struct Voice {
        int clip;
        float gain;
        double rate;
        double position = 0.0;
    };
    std::vector<std::vector<float>> clips_;
    std::vector<Voice> voices_;
    std::vector<float> sum_;
};

}  // namespace bd
