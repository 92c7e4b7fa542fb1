// The sound's pieces: what a recipe renders to, how voices mix, the WAV file, and the service
// that keeps the samples in step with the frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "platform/audio/audio.h"
#include "platform/audio/synth.h"
#include "platform/audio/wav_file.h"
#include "support/tempFolder.h"

namespace {

// Follows sound from recipe to file: a recipe is rendered to floats, voices step through those
// floats and are summed into 16-bit samples, the service passes such samples to its outputs as
// time advances, and the WAV writer stores them behind a header. Every test builds its own
// objects, so the order of tests does not matter. The service's own sample rate is used
// throughout, so that lengths worked out here in seconds match the samples it delivers.
constexpr int rate = bd::Audio::sampleRate;

// Start and end pitch are equal, so the tone holds at 440 Hz and only its length and delay vary.
bd::SoundRecipe beep(float seconds = 0.1f, float delay = 0.0f) {
    return {"beep",
            {{.wave = bd::Wave::square,
              .startHz = 440.0f,
              .endHz = 440.0f,
              .delay = delay,
              .duration = seconds,
              .gain = 0.5f}}};
}

// Takes magnitudes, so a negative swing counts like a positive one; an empty range gives 0.
float peak(const std::vector<float>& samples) {
    float p = 0.0f;
    for (float s : samples) p = std::max(p, std::abs(s));
    return p;
}

}  // namespace

TEST(Synth, ARecipeRendersItsLayersOverTheirSpanAndTheSameEveryTime) {
    const bd::SoundRecipe recipe{"two",
                                 {{.wave = bd::Wave::noise, .duration = 0.2f, .gain = 2.0f, .noiseSeed = 7},
                                  {.wave = bd::Wave::sine, .delay = 0.25f, .duration = 0.1f}}};
    const std::vector<float> a = bd::synthesize(recipe, rate);
    // The layer that ends last sets the length: 0.25 s of delay plus 0.1 s is 0.35 s, or 15435
    // samples at 44100.
    EXPECT_EQ(a.size(), static_cast<std::size_t>(std::lround(0.35 * rate)));
    EXPECT_LE(peak(a), 1.0f) << "loud layers are held inside full scale";
    EXPECT_GT(peak(a), 0.5f);
    // The gap between the layers is silent, and the noise is the seed's own.
    EXPECT_EQ(peak({a.begin() + std::lround(0.21 * rate), a.begin() + std::lround(0.24 * rate)}), 0.0f);
    EXPECT_EQ(a, bd::synthesize(recipe, rate));
    bd::SoundRecipe reseeded = recipe;
    reseeded.layers[0].noiseSeed = 8;
    EXPECT_NE(a, bd::synthesize(reseeded, rate));
}

TEST(AudioMixer, AVoiceAtTwiceTheRateEndsInHalfTheTimeAndTheSumIsClipped) {
    bd::AudioMixer mixer;
    const int clip = mixer.addClip(std::vector<float>(1000, 0.9f));
    std::vector<std::int16_t> out(1000);
    mixer.play(clip, 1.0f, 2.0f);
    mixer.play(clip, 1.0f, 2.0f);
    mixer.mix(out.data(), out.size(), 1.0f);
    EXPECT_EQ(out[0], 32767) << "two voices of 0.9 clip at full scale";
    // At two clip samples per output sample the voice stands at position 996 here, still inside
    // the 1000-sample clip; it runs out after out[499].
    EXPECT_EQ(out[498], 32767);
    EXPECT_EQ(out[600], 0) << "done after half the clip's length";
    EXPECT_EQ(mixer.voicesPlaying(), 0u);

    // No voice is left from the mix above, so these plays alone fill the mixer, five more than it
    // holds.
    for (std::size_t i = 0; i < bd::AudioMixer::maxVoices + 5; ++i) mixer.play(clip, 0.01f, 1.0f);
    EXPECT_EQ(mixer.voicesPlaying(), bd::AudioMixer::maxVoices);
}

TEST(Audio, FramesOfSoundAddUpToWholeSamplesAndMutingSilencesAtOnce) {
    bd::Audio audio;
    audio.setBank({beep(1.0f)});
    std::vector<std::int16_t> heard;
    audio.addSampleOutput([&](const std::int16_t* s, std::size_t n) { heard.insert(heard.end(), s, s + n); });

    audio.play(0);
    // A frame time that is no whole number of samples: the rest carries over.
    for (int frame = 0; frame < 70; ++frame) audio.advance(1.0 / 70.0);
    // Seventy frames of 1/70 second make one second, so the total must be exact; a fraction
    // dropped in each frame would add up to missing samples.
    EXPECT_EQ(heard.size(), static_cast<std::size_t>(rate));
    EXPECT_EQ(audio.played(), 1);
    EXPECT_GT(*std::max_element(heard.begin(), heard.begin() + rate / 10), 1000);

    // Emptied so that index 0 is the start of the second beep and 0.1 * rate is the moment of
    // muting.
    heard.clear();
    audio.play(0);
    audio.advance(0.1);
    // The beep lasts a whole second, so without the mute it would still be sounding after 0.1 s.
    audio.setMuted(true);
    audio.play(0);
    audio.advance(0.5);
    EXPECT_EQ(audio.played(), 2) << "nothing starts while muted";
    EXPECT_TRUE(std::all_of(heard.begin() + std::lround(0.1 * rate), heard.end(), [](std::int16_t s) {
        return s == 0;
    })) << "what was playing stops too";
}

TEST(Audio, ASoundEndingInAFrameLeavesTheFramesAfterSilentUntilTheNextOne) {
    bd::Audio audio;
    audio.setBank({beep(0.01f)});
    std::vector<std::vector<std::int16_t>> frames;
    audio.addSampleOutput([&](const std::int16_t* s, std::size_t n) { frames.emplace_back(s, s + n); });
    auto loud = [](const std::vector<std::int16_t>& frame) {
        return std::any_of(frame.begin(), frame.end(), [](std::int16_t s) { return s != 0; });
    };
    // Frames of 722 or 723 samples: the beep's 441 end inside the first.
    for (int round = 0; round < 2; ++round) {
        frames.clear();
        audio.play(0);
        for (int frame = 0; frame < 8; ++frame) audio.advance(1.0 / 61.0);
        // One entry a callback: silent frames must be delivered too, or the indices below would
        // not be frame numbers.
        ASSERT_EQ(frames.size(), 8u);
        EXPECT_TRUE(loud(frames[0])) << "round " << round;
        for (std::size_t f = 1; f < frames.size(); ++f)
            EXPECT_FALSE(loud(frames[f])) << "round " << round << " frame " << f;
    }
}

// Differs from the tests above in having no output attached, so the play is not even counted.
TEST(Audio, WithNowhereToGoNothingPlays) {
    bd::Audio audio;
    audio.setBank({beep()});
    audio.play(0);
    audio.advance(1.0);
    EXPECT_EQ(audio.played(), 0);
    EXPECT_FALSE(audio.heard());
}

TEST(WavFile, TheHeaderTellsTheRateAndTheSamplesWritten) {
    tempFolder tmp;
    const auto file = tmp / "out.wav";
    bd::WavFile wav;
    // An empty string means success; a failure returns some text, as the last check shows.
    ASSERT_EQ(wav.open(file.string(), rate), "");
    const std::vector<std::int16_t> samples{1, -2, 300, -32768};
    wav.write(samples.data(), samples.size());
    wav.write(samples.data(), 2);
    // The sizes in the header cover both writes, so the file is read back only once it is closed.
    ASSERT_TRUE(wav.close());

    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    ASSERT_EQ(bytes.size(), 44u + 12u);
    auto u32 = [&](std::size_t at) {
        // Going through unsigned char keeps a byte of 0x80 or more from being sign-extended over
        // the higher bytes.
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) |
               static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24;
    };
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    // The RIFF size leaves out its own first 8 bytes: 44 + 12 - 8 = 48.
    EXPECT_EQ(u32(4), 36u + 12u);
    EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(u32(24), static_cast<std::uint32_t>(rate));
    EXPECT_EQ(bytes.substr(36, 4), "data");
    EXPECT_EQ(u32(40), 12u);
    // The fourth sample starts 3 * 2 = 6 bytes into the data.
    EXPECT_EQ(static_cast<unsigned char>(bytes[44 + 6]), 0x00u);  // -32768, little-endian
    EXPECT_EQ(static_cast<unsigned char>(bytes[44 + 7]), 0x80u);

    EXPECT_NE(bd::WavFile{}.open((tmp / "no-such-folder" / "x.wav").string(), rate), "");
}
