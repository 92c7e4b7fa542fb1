// The synthesizer against the plain per-sample loop it stands for, to the bit, on the game's
// own sounds and on layers with every odd corner; and its sine against the library's.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

#include "platform/audio/float_sine.h"
#include "platform/audio/synth.h"
#include "scenes/soundBank.h"

namespace {

// The synthesizer as first written: every step of every sample in one loop.
float referenceOscillator(bd::Wave wave, double phase, std::uint32_t& noise) {
    // Only the fraction of the phase matters. Because floor rounds down, a negative phase wraps as
    // well: -0.25 becomes 0.75.
    const double p = phase - std::floor(phase);
    switch (wave) {
        case bd::Wave::sine: return static_cast<float>(std::sin(2.0 * std::numbers::pi * p));
        // Rises from -1 at p = 0 to 1 at p = 0.5 and falls back: p = 0.75 gives 0.
        case bd::Wave::triangle: return static_cast<float>(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
        case bd::Wave::square: return p < 0.5 ? 0.7f : -0.7f;
        // The cast to float comes before the factor 0.8f; scaling in double first could round to
        // other bits.
        case bd::Wave::saw: return static_cast<float>(2.0 * p - 1.0) * 0.8f;
        case bd::Wave::noise:
            // A xorshift step on the caller's state, so the noise runs on from sample to sample
            // and ignores the phase. A state of 0 would stay 0 for ever.
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            // Dividing by 2^31 maps the 32-bit state to 0..2, and the subtraction to -1..1.
            return static_cast<float>(noise) / 2147483648.0f - 1.0f;
    }
    return 0.0f;
}

// Adds one layer into the shared buffer, so overlapping layers sum. Each sample is oscillator,
// then lowpass, then envelope and gain; the order of the operations is part of the expected bits.
void referenceLayer(const bd::ToneLayer& layer, int sampleRate, std::vector<float>& out) {
    const auto rate = static_cast<double>(sampleRate);
    const auto first = static_cast<std::size_t>(std::lround(layer.delay * rate));
    const auto count = static_cast<std::size_t>(std::lround(layer.duration * rate));
    // Only ever grows, filling with silence, so a short layer after a long one cuts nothing off. A
    // layer of no duration still extends the buffer to its delay: 0.01 s gives 441 silent samples
    // at 44100.
    if (out.size() < first + count) out.resize(first + count, 0.0f);
    // Seed 0 would freeze the xorshift, so it is taken as 1; the two seeds sound the same.
    std::uint32_t noise = layer.noiseSeed ? layer.noiseSeed : 1;
    // The pitch moves by a constant ratio a sample, not a constant number of Hz. With both pitches
    // 0 this is the logarithm of 0/0, a NaN that spreads into the phase after the first sample.
    const double glide = std::log(static_cast<double>(layer.endHz) / layer.startHz);
    // Weight of a one-pole lowpass: 800 Hz at 44100 gives about 0.108, so each sample moves the
    // output a ninth of the way to the input. At 1.0 nothing is smoothed, which is also where a
    // NaN cutoff lands, since its comparison is false.
    const double smoothing =
        layer.lowpassHz > 0.0f ? 1.0 - std::exp(-2.0 * std::numbers::pi * layer.lowpassHz / rate) : 1.0;
    // With a count of 0 these are floating-point divisions by zero, which do not trap, and the
    // loop that would use the results never runs.
    const double glideStep = std::exp(glide / static_cast<double>(count));
    // After count samples the fade has reached exp(-decay): a decay of 0 holds the level at 1, and
    // -4 grows it about 55 times.
    const double fadeStep = std::exp(-layer.decay / static_cast<double>(count));
    double phase = 0.0, filtered = 0.0, hz = layer.startHz, fade = 1.0;
    for (std::size_t i = 0; i < count; ++i, hz *= glideStep, fade *= fadeStep) {
        const double t = static_cast<double>(i) / rate;
        double level = fade;
        // Starts from zero, so the first sample of a layer with an attack is silent. A negative or
        // NaN attack fails the first comparison and leaves the level alone.
        if (layer.attack > 0.0f && t < layer.attack) level *= t / layer.attack;
        const double tail = static_cast<double>(count - i) / rate;
        // The last 4 ms run down linearly, 176 samples at 44100. The final sample has a tail of
        // 1/rate, not 0, so it is quiet but not forced to silence. A layer shorter than this is
        // scaled from its first sample on.
        if (tail < 0.004) level *= tail / 0.004;
        filtered += smoothing * (referenceOscillator(layer.wave, phase, noise) - filtered);
        // The product is formed in double and narrowed once, before the float addition.
        out[first + i] += static_cast<float>(filtered * level * layer.gain);
        // The phase is summed up rather than computed from t, so a gliding pitch has no jumps. It
        // is never wrapped, so an enormous pitch leaves few bits for the fraction.
        phase += hz / rate;
    }
}

std::vector<float> referenceSynthesize(const bd::SoundRecipe& recipe, int sampleRate) {
    std::vector<float> out;
    for (const bd::ToneLayer& layer : recipe.layers) referenceLayer(layer, sampleRate, out);
    // Clamped only after every layer is in, so loud layers of opposite sign can still cancel.
    for (float& s : out) s = std::clamp(s, -1.0f, 1.0f);
    return out;
}

// Comparing bits tells 0.0 from -0.0, which == does not, and lets a NaN match an identical NaN.
std::uint32_t bitsOf(float f) { return std::bit_cast<std::uint32_t>(f); }

void expectSameBits(const bd::SoundRecipe& recipe, int sampleRate, const std::string& what) {
    const std::vector<float> got = bd::synthesize(recipe, sampleRate);
    const std::vector<float> expected = referenceSynthesize(recipe, sampleRate);
    // Leaves this helper before the loop could index past the shorter vector; the caller goes on
    // with its next recipe.
    ASSERT_EQ(got.size(), expected.size()) << what;
    std::size_t differing = 0;
    for (std::size_t i = 0; i < got.size(); ++i)
        if (bitsOf(got[i]) != bitsOf(expected[i]) && ++differing <= 3)
            ADD_FAILURE() << what << ": sample " << i << " is " << got[i] << ", not " << expected[i];
}

TEST(Synth, TheGameSoundsAreTheLoopsSamplesToTheBit) {
    for (const bd::SoundRecipe& recipe : scenes::sound::bank()) expectSameBits(recipe, 44100, recipe.name);
}

TEST(Synth, OddLayersAreTheLoopsSamplesToTheBit) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        bd::ToneLayer layer;
    };
    // Fields a case does not name keep ToneLayer's defaults.
    const Case cases[] = {
        {"sine gliding down", {.wave = bd::Wave::sine, .startHz = 1500.0f, .endHz = 90.0f, .duration = 0.05f}},
        {"triangle gliding up", {.wave = bd::Wave::triangle, .startHz = 60.0f, .endHz = 3000.0f, .duration = 0.05f}},
        {"square held", {.wave = bd::Wave::square, .startHz = 441.0f, .endHz = 441.0f, .duration = 0.05f}},
        {"saw held", {.wave = bd::Wave::saw, .startHz = 100.0f, .endHz = 100.0f, .duration = 0.05f}},
        {"noise, no lowpass", {.wave = bd::Wave::noise, .duration = 0.05f, .noiseSeed = 0}},
        {"lowpassed tone", {.wave = bd::Wave::saw, .startHz = 200.0f, .endHz = 400.0f, .lowpassHz = 800.0f}},
        {"lowpass of NaN", {.wave = bd::Wave::noise, .lowpassHz = nan}},
        // The attack longer than the sound, past the tail; none; negative; NaN.
        {"attack over everything", {.wave = bd::Wave::sine, .duration = 0.05f, .attack = 0.08f}},
        {"no attack", {.wave = bd::Wave::triangle, .duration = 0.05f, .attack = 0.0f}},
        {"negative attack", {.wave = bd::Wave::square, .duration = 0.05f, .attack = -0.01f}},
        {"attack of NaN", {.wave = bd::Wave::saw, .duration = 0.05f, .attack = nan}},
        // Shorter than the tail; a single sample; none.
        {"shorter than the tail", {.wave = bd::Wave::sine, .duration = 0.003f, .attack = 0.001f}},
        {"one sample", {.wave = bd::Wave::triangle, .duration = 1.0f / 44100.0f}},
        {"no samples", {.wave = bd::Wave::sine, .delay = 0.01f, .duration = 0.0f}},
        // A fade that holds, one that grows (and clips), a loud layer.
        {"flat", {.wave = bd::Wave::sine, .duration = 0.05f, .decay = 0.0f}},
        {"growing", {.wave = bd::Wave::triangle, .duration = 0.05f, .gain = 0.3f, .decay = -4.0f}},
        {"loud", {.wave = bd::Wave::square, .duration = 0.05f, .gain = 3.0f}},
        // Pitches the phase cannot follow quickly: none, downwards, NaN, far past every sample.
        {"no pitch", {.wave = bd::Wave::sine, .startHz = 0.0f, .endHz = 0.0f, .duration = 0.02f}},
        {"from no pitch", {.wave = bd::Wave::triangle, .startHz = 0.0f, .endHz = 300.0f, .duration = 0.02f}},
        {"negative pitch", {.wave = bd::Wave::saw, .startHz = -300.0f, .endHz = -300.0f, .duration = 0.02f}},
        {"NaN pitch", {.wave = bd::Wave::square, .startHz = nan, .endHz = 200.0f, .duration = 0.02f}},
        {"enormous pitch", {.wave = bd::Wave::sine, .startHz = 1e14f, .endHz = 2e14f, .duration = 0.02f}},
        {"huge steady pitch", {.wave = bd::Wave::triangle, .startHz = 3e11f, .endHz = 3e11f, .duration = 0.02f}},
    };
    for (const Case& c : cases)
        for (int sampleRate : {44100, 8000}) expectSameBits({"", {c.layer}}, sampleRate, c.name);

    // Layers that overlap, leave a gap, and start late; the same at an odd rate.
    const bd::SoundRecipe layered{"layered",
                                  {{.wave = bd::Wave::noise, .duration = 0.03f, .lowpassHz = 2000.0f, .noiseSeed = 3},
                                   {.wave = bd::Wave::sine, .delay = 0.01f, .duration = 0.05f, .gain = 0.9f},
                                   {.wave = bd::Wave::square, .delay = 0.1f, .duration = 0.02f},
                                   {.wave = bd::Wave::triangle, .delay = 0.005f, .duration = 0.01f, .gain = 0.8f}}};
    expectSameBits(layered, 44100, "layered");
    expectSameBits(layered, 48000, "layered at 48000");
    // Every delay and duration rounds to 0 samples at this rate, so both results must be empty.
    expectSameBits(layered, 1, "layered at 1");
}

// Where the float of a sine lies a hair from a rounding edge: the polynomial cannot tell.
bool nearEdge(double x) {
    const double s = std::sin(x);
    const auto f = static_cast<float>(s);
    // The neighbouring float on the side where the double lies; halfway between the two is the
    // edge where rounding switches from one to the other.
    const float other = std::nextafter(f, s > static_cast<double>(f) ? 2.0f : -2.0f);
    const double edge = (static_cast<double>(f) + static_cast<double>(other)) / 2.0;
    return std::abs(s - edge) < std::abs(s) * 0x1p-40;
}

TEST(SineAsFloat, IsTheLibrarysSineAsAFloat) {
    auto expectSame = [](double x) {
        const float expected = static_cast<float>(std::sin(x));
        const float got = bd::sineAsFloat(x);
        // Any NaN will do for a NaN; every other result must match in its bits, so the sine of
        // -0.0 has to stay -0.0.
        if (std::isnan(expected))
            EXPECT_TRUE(std::isnan(got)) << x;
        else
            EXPECT_EQ(bitsOf(got), bitsOf(expected)) << std::hexfloat << x;
    };
    // A whole turn as the synthesizer makes it, finely.
    for (int j = 0; j < (1 << 20); ++j) expectSame(2.0 * std::numbers::pi * (j / 1048576.0));
    // Seeded draws over the whole span, and the few among them next to a rounding edge.
    std::mt19937_64 draw(1234);
    // Reaches past a full turn, about 6.283. The generator's sequence is fixed by the standard but
    // the distribution's is not, so the draws may differ between libraries.
    std::uniform_real_distribution<double> span(0.0, 7.0);
    int edges = 0;
    for (int j = 0; j < 1000000; ++j) {
        const double x = span(draw);
        expectSame(x);
        edges += nearEdge(x);
    }
    // The window around an edge catches roughly one draw in 2^15 to 2^16, so a million draws
    // should give some 15 to 30.
    EXPECT_GT(edges, 5) << "the draws reach values near a float's rounding edge";
    // Around every quarter turn, the ends of the span, and outside it.
    for (int k = 0; k <= 4; ++k) {
        double x = k * std::numbers::pi / 2.0;
        // Backs off 40 doubles so that the 80 steps upwards straddle the quarter turn. For k = 0
        // it stays at 0, and the steps cover 0 and the smallest positive doubles.
        for (int step = 0; step < 40; ++step) x = std::nextafter(x, 0.0);
        for (int step = 0; step < 80; ++step, x = std::nextafter(x, 8.0)) expectSame(x);
    }
    // 7.0 and the next double above it take both sides of the span's upper end.
    for (double x : {0.0, -0.0, 1e-300, 7.0, std::nextafter(7.0, 8.0), -1.0, 100.0, 1e300,
                     std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()})
        expectSame(x);
}

}  // namespace
