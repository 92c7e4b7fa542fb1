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
    const std::vector<float>& clip(int index) const { return clips_[static_cast<std::size_t>(index)].samples; }
    int clipCount() const { return static_cast<int>(clips_.size()); }

    // Past this many voices the oldest one is cut: a shower of events stays a sound, not noise.
    static constexpr std::size_t maxVoices = 24;
    void play(int clip, float gain, float rate);
    void stopAll() { voices_.clear(); }
    std::size_t voicesPlaying() const { return voices_.size(); }

    // Mixes the next `count` samples, each voice scaled by `masterGain`. Each sample is
    // lround(clamp(sum of the voices * masterGain, -1, 1) * 32767), a voice's share being its
    // clip interpolated at its position, times its gain.
    void mix(std::int16_t* out, std::size_t count, float masterGain);

private:
    struct Clip {
        std::vector<float> samples;
        // No neighbours' difference overflows (every sample finite and short of 2^126): at a
        // whole position the interpolation gives the sample itself.
        bool plain;
    };
    struct Voice {
        int clip;
        float gain;
        double rate;
        double position = 0.0;
    };
    // Adds the voice's share to the next `count` sums and moves it on.
    void addVoice(Voice& voice, float* sums, std::size_t count) const;

    std::vector<Clip> clips_;
    std::vector<Voice> voices_;
};

}  // namespace bd
