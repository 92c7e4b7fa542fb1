// The mixer against the plain formula it stands for, sample by sample and to the bit: every
// voice's interpolated clip times its gain summed in order, scaled, clamped and rounded by
// lround.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/audio/audio_mixer.h"
#include "platform/audio/synth.h"
#include "scenes/soundBank.h"

namespace {

// The mixer as first written: one float sum a sample, std::lround at the end.
class ReferenceMixer {
public:
    void addClip(std::vector<float> samples) { clips_.push_back(std::move(samples)); }
    void play(int clip, float gain, float rate) {
        if (clip < 0 || clip >= static_cast<int>(clips_.size()) || gain <= 0.0f || rate <= 0.0f) return;
        if (voices_.size() >= bd::AudioMixer::maxVoices) voices_.erase(voices_.begin());
        voices_.push_back(Voice{clip, gain, rate});
    }
    std::vector<std::int16_t> mix(std::size_t count, float masterGain) {
        std::vector<float> sum(count, 0.0f);
        for (Voice& voice : voices_) {
            const std::vector<float>& samples = clips_[static_cast<std::size_t>(voice.clip)];
            const double last = static_cast<double>(samples.size()) - 1.0;
            for (std::size_t i = 0; i < count && voice.position < last; ++i) {
                const auto at = static_cast<std::size_t>(voice.position);
                const auto between = static_cast<float>(voice.position - static_cast<double>(at));
                const float s = samples[at] + (samples[at + 1] - samples[at]) * between;
                sum[i] += s * voice.gain;
                voice.position += voice.rate;
            }
        }
        std::erase_if(voices_, [this](const Voice& v) {
            return v.position >= static_cast<double>(clips_[static_cast<std::size_t>(v.clip)].size()) - 1.0;
        });
        std::vector<std::int16_t> out(count);
        for (std::size_t i = 0; i < count; ++i)
            out[i] = static_cast<std::int16_t>(std::lround(std::clamp(sum[i] * masterGain, -1.0f, 1.0f) * 32767.0f));
        return out;
    }
    std::size_t voicesPlaying() const { return voices_.size(); }

private:
    struct Voice {
        int clip;
        float gain;
        double rate;
        double position = 0.0;
    };
    std::vector<std::vector<float>> clips_;
    std::vector<Voice> voices_;
};

// Both mixers fed alike.
struct Pair {
    bd::AudioMixer mixer;
    ReferenceMixer reference;

    int addClip(const std::vector<float>& samples) {
        reference.addClip(samples);
        return mixer.addClip(samples);
    }
    void play(int clip, float gain, float rate) {
        mixer.play(clip, gain, rate);
        reference.play(clip, gain, rate);
    }
    // Mixes `count` samples with both; returns how many of them are not silent.
    std::size_t expectSameMix(std::size_t count, float masterGain, const char* when) {
        // A sentinel past the end: nothing is written beyond `count`.
        std::vector<std::int16_t> out(count + 1, 12345);
        mixer.mix(out.data(), count, masterGain);
        const std::vector<std::int16_t> expected = reference.mix(count, masterGain);
        EXPECT_EQ(out[count], 12345) << when;
        std::size_t differing = 0, heard = 0;
        for (std::size_t i = 0; i < count; ++i) {
            if (out[i] != expected[i] && ++differing <= 5)
                ADD_FAILURE() << when << ": sample " << i << " of " << count << " is " << out[i] << ", not "
                              << expected[i];
            heard += expected[i] != 0;
        }
        EXPECT_EQ(mixer.voicesPlaying(), reference.voicesPlaying()) << when;
        return heard;
    }
};

// Samples that land a hair either side of k + 0.5 steps of full scale, and on it, over the
// whole range and both signs: where rounding halves away from zero differs from any other.
std::vector<float> halfStepClip() {
    std::vector<float> clip;
    for (int k = 0; k < 32767; k += 97) {
        const auto centre = static_cast<float>((k + 0.5) / 32767.0);
        float s = centre;
        for (int step = 0; step < 4; ++step) s = std::nextafter(s, 0.0f);
        for (int step = 0; step < 9; ++step, s = std::nextafter(s, 2.0f)) {
            clip.push_back(s);
            clip.push_back(-s);
        }
    }
    return clip;
}

TEST(AudioMixer, HalfStepsRoundAwayFromZeroAsLroundDoes) {
    const std::vector<float> clip = halfStepClip();
    int ties = 0;
    for (float s : clip) ties += std::abs(s * 32767.0f) - std::floor(std::abs(s * 32767.0f)) == 0.5f;
    ASSERT_GT(ties, 100) << "the clip holds exact halves";

    for (float masterGain : {1.0f, 0.6f}) {
        Pair pair;
        const int c = pair.addClip(clip);
        // At rate 1 each sample is read as it is; at other rates between two.
        pair.play(c, 1.0f, 1.0f);
        pair.expectSameMix(clip.size() + 10, masterGain, "rate 1");
        pair.play(c, 1.0f, 0.5f);
        pair.expectSameMix(2 * clip.size() + 10, masterGain, "rate 0.5");
    }
}

TEST(AudioMixer, VoicesOfEveryKindMixAsTheFormulaToTheBit) {
    Pair pair;
    std::vector<int> clips;
    for (const bd::SoundRecipe& recipe : scenes::sound::bank())
        clips.push_back(pair.addClip(bd::synthesize(recipe, 44100)));
    // Loud enough that two voices clip past full scale both ways, and a ramp beyond it.
    const int loud = pair.addClip(std::vector<float>(3000, 0.9f));
    std::vector<float> ramp(2001);
    for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = -3.0f + 6.0f * static_cast<float>(i) / 2000.0f;
    const int beyond = pair.addClip(ramp);
    // Too short to sound, and one whose neighbours' difference overflows a float.
    const int two = pair.addClip({0.5f, -0.5f});
    const int one = pair.addClip({0.7f});
    const int none = pair.addClip({});
    const int huge = pair.addClip({3e38f, -3e38f, 0.25f, 1e-30f, -0.0f, 0.75f, 0.5f});
    const float inf = std::numeric_limits<float>::infinity();
    const int endless = pair.addClip({0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, -inf, 0.5f});

    struct Play {
        int clip;
        float gain, rate;
    };
    // Each frame starts a few voices; the frame sizes cross the mixer's blocks and its fours.
    const std::vector<std::vector<Play>> frames = {
        {{clips[scenes::sound::smash], 1.0f, 1.0f}, {loud, 1.0f, 1.0f}, {loud, 1.0f, 2.0f}},
        {{clips[scenes::sound::crumble], 0.8f, 1.12f}, {beyond, 0.37f, 0.94f}},
        {{clips[scenes::sound::tnt], 1.0f, 1.0f}, {clips[scenes::sound::coin], 0.7f, 1.0594631f}, {two, 1.0f, 1.0f}},
        {{huge, 1.0f, 1.0f}, {one, 1.0f, 1.0f}, {none, 1.0f, 1.0f}},
        {{clips[scenes::sound::feverLevel], 1.0f, 2.25f},
         {loud, 2.5f, 0.5f},
         {beyond, 1e-3f, 3.7f},
         {huge, 0.5f, 0.75f}},
        {},
        {{clips[scenes::sound::click], 0.6f, 1.0f}, {loud, 1.0f, 1.0f}, {endless, 1.0f, 1.0f}},
        {{clips[scenes::sound::landing], 0.8f, 1.0f}, {clips[scenes::sound::win], 1.0f, 1.0f}},
        // A gain past every limit clips; a NaN one silences the sum it is in, as lround's
        // LONG_MIN is 0 in 16 bits.
        {{loud, inf, 1.0f}, {two, std::numeric_limits<float>::quiet_NaN(), 1.5f}},
        // Not played: no gain, no rate.
        {{loud, 0.0f, 1.0f}, {loud, -1.0f, 1.0f}, {loud, 1.0f, 0.0f}, {99, 1.0f, 1.0f}, {-1, 1.0f, 1.0f}},
    };
    const std::size_t sizes[] = {1470, 1471, 7, 256, 257, 1, 0, 3, 735, 1024, 2000};
    std::size_t heard = 0;
    for (int round = 0; round < 3; ++round)
        for (std::size_t f = 0; f < frames.size(); ++f) {
            for (const Play& p : frames[f]) pair.play(p.clip, p.gain, p.rate);
            for (std::size_t s = 0; s < 3; ++s) {
                const std::size_t count = sizes[(f * 3 + s + static_cast<std::size_t>(round)) % std::size(sizes)];
                heard += pair.expectSameMix(count, round == 1 ? 1.0f : 0.6f, "frame");
            }
        }
    EXPECT_GT(heard, 10000u) << "the voices were heard";
    // Past the longest clip everything has ended, and the silence is zeros.
    for (int s = 0; s < 60; ++s) pair.expectSameMix(1470, 0.6f, "ending");
    EXPECT_EQ(pair.mixer.voicesPlaying(), 0u);
}

TEST(AudioMixer, SilenceIsZerosWhateverTheMasterGain) {
    bd::AudioMixer mixer;
    for (float masterGain :
         {0.6f, -0.0f, -1.0f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
        std::vector<std::int16_t> out(1470, 7);
        mixer.mix(out.data(), out.size(), masterGain);
        EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](std::int16_t s) { return s == 0; })) << masterGain;
    }
}

}  // namespace
