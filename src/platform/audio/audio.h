#pragma once
// The game's sound: a bank of synthesized clips, played on request and mixed as the frames go
// by. Where the samples go is up to the run: a sound device, a WAV file, the page's own player;
// a run with none of them plays nothing and pays nothing.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/audio/audio_mixer.h"
#include "platform/audio/sound_recipe.h"

namespace bd {

class Audio {
public:
    static constexpr int sampleRate = 44100;

    // One clip per recipe, in order: a sound is its recipe's index.
    void setBank(const std::vector<SoundRecipe>& recipes);
    int soundCount() const { return mixer_.clipCount(); }
    const std::vector<float>& clip(int sound) const { return mixer_.clip(sound); }

    // rate: 1 as synthesized, 2 an octave up.
    void play(int sound, float gain = 1.0f, float rate = 1.0f);
    // Muting silences at once what is playing too.
    void setMuted(bool muted);
    bool muted() const { return muted_; }
    // Sounds started so far (none while muted or with nowhere to go).
    long played() const { return played_; }

    // Mixes the next `seconds` of sound (whole samples; the rest carries to the next call) and
    // hands the samples to every sample output.
    void advance(double seconds);

    using SampleOutput = std::function<void(const std::int16_t* samples, std::size_t count)>;
    void addSampleOutput(SampleOutput output) { outputs_.push_back(std::move(output)); }
    // For a player that holds the bank itself (the page): told of every sound started.
    using PlayListener = std::function<void(int sound, float gain, float rate)>;
    void setPlayListener(PlayListener listener) { listener_ = std::move(listener); }
    bool heard() const { return !outputs_.empty() || listener_; }

private:
    AudioMixer mixer_;
    std::vector<SampleOutput> outputs_;
    PlayListener listener_;
    std::vector<std::int16_t> block_;
    bool blockSilent_ = true;
    double owedSamples_ = 0.0;
    bool muted_ = false;
    long played_ = 0;
};

}  // namespace bd
