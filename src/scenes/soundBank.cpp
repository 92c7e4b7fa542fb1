/*
 * Describes each sound of the game as a few synthesized layers; nothing is played or rendered
 * here. bank() fills one slot per Id on its first call and hands out the same read-only vector
 * from then on. Steady pitches go through note(), while noise and gliding tones are written out in
 * full. The enum in soundBank.h is the index, so a new sound needs both an Id placed before count
 * and a recipe here.
 */
#include "scenes/soundBank.h"

namespace scenes::sound {
namespace {

using bd::ToneLayer;
using bd::Wave;

// A note of a jingle: `at` seconds in, `hz`, held `length`.
ToneLayer note(Wave wave, float at, float hz, float length, float gain) {
    // Equal start and end frequencies hold the pitch still. The 4 ms attack keeps the note from
    // starting with a click. Notes are timed from the start of the sound, not from the note
    // before, so they may overlap or form a chord.
    return ToneLayer{.wave = wave,
                     .startHz = hz,
                     .endHz = hz,
                     .delay = at,
                     .duration = length,
                     .attack = 0.004f,
                     .gain = gain,
                     .decay = 3.0f};
}

}  // namespace

// The vector is built once and never changed afterwards, so references into it stay valid for the
// rest of the program.
const std::vector<bd::SoundRecipe>& bank() {
    static const std::vector<bd::SoundRecipe> recipes = [] {
        // Sized up front so that slots can be filled by Id in whatever order. An Id with no
        // assignment below would keep an empty recipe, with no name and no layers.
        std::vector<bd::SoundRecipe> r(count);
        // A crack of noise over a body that drops in pitch: a box giving way.
        r[smash] = {"smash",
                    {{.wave = Wave::noise,
                      .duration = 0.16f,
                      .attack = 0.001f,
                      .gain = 0.55f,
                      .decay = 6.0f,
                      .lowpassHz = 3500.0f,
                      .noiseSeed = 11},
                     {.wave = Wave::triangle,
                      .startHz = 520.0f,
                      .endHz = 180.0f,
                      .duration = 0.14f,
                      .attack = 0.002f,
                      .gain = 0.5f,
                      .decay = 5.0f}}};
        // Duller and lower than the smash: its noise is cut at 1400 Hz against 3500, and its body
        // falls from 160 to 70 Hz. It is meant to repeat every crumbleEveryFrames: at 60 frames a
        // second that is 15 a second, and at 0.22 s each about three sound at once, so its gains
        // add up.
        r[crumble] = {"crumble",
                      {{.wave = Wave::noise,
                        .duration = 0.22f,
                        .attack = 0.003f,
                        .gain = 0.45f,
                        .decay = 5.0f,
                        .lowpassHz = 1400.0f,
                        .noiseSeed = 23},
                       {.wave = Wave::sine,
                        .startHz = 160.0f,
                        .endHz = 70.0f,
                        .duration = 0.2f,
                        .attack = 0.003f,
                        .gain = 0.35f,
                        .decay = 4.0f}}};
        // Two bright notes, the second a fourth up.
        r[coin] = {"coin",
                   {note(Wave::square, 0.0f, 988.0f, 0.07f, 0.25f), note(Wave::square, 0.06f, 1319.0f, 0.22f, 0.25f)}};
        // A rising sweep with a rush of air under it.
        r[feverStart] = {"feverStart",
                         {{.wave = Wave::saw,
                           .startHz = 180.0f,
                           .endHz = 900.0f,
                           .duration = 0.55f,
                           .attack = 0.02f,
                           .gain = 0.3f,
                           .decay = 1.5f},
                          {.wave = Wave::noise,
                           .duration = 0.5f,
                           .attack = 0.08f,
                           .gain = 0.25f,
                           .decay = 2.0f,
                           .lowpassHz = 2500.0f,
                           .noiseSeed = 37}}};
        // A major triad going up, each note starting 0.03 s before the last one ends. Its top is a
        // fifth above its bottom, the same step as feverLevelRatePerLevel: 523 * 1.5 is about 784,
        // so the next level starts on the note where this one stopped.
        r[feverLevel] = {
            "feverLevel",
            {note(Wave::triangle, 0.0f, 523.0f, 0.1f, 0.45f), note(Wave::triangle, 0.07f, 659.0f, 0.1f, 0.45f),
             note(Wave::triangle, 0.14f, 784.0f, 0.25f, 0.45f)}};
        // A blast: a long dark rumble and a thump that falls away.
        r[tnt] = {"tnt",
                  {{.wave = Wave::noise,
                    .duration = 0.9f,
                    .attack = 0.002f,
                    .gain = 0.9f,
                    .decay = 4.5f,
                    .lowpassHz = 900.0f,
                    .noiseSeed = 51},
                   {.wave = Wave::sine,
                    .startHz = 110.0f,
                    .endHz = 35.0f,
                    .duration = 0.6f,
                    .attack = 0.002f,
                    .gain = 0.8f,
                    .decay = 3.0f}}};
        // Silent for the first 0.35 s, then one tone sliding down an octave, from 392 to 196 Hz.
        // The delay comes on top of the duration, so the sound takes 1.05 s in all.
        r[died] = {"died",
                   {{.wave = Wave::triangle,
                     .startHz = 392.0f,
                     .endHz = 196.0f,
                     .delay = 0.35f,
                     .duration = 0.7f,
                     .attack = 0.02f,
                     .gain = 0.35f,
                     .decay = 2.5f}}};
        // A soft thud on the platform.
        r[landing] = {"landing",
                      {{.wave = Wave::sine,
                        .startHz = 190.0f,
                        .endHz = 70.0f,
                        .duration = 0.13f,
                        .attack = 0.002f,
                        .gain = 0.6f,
                        .decay = 4.0f},
                       {.wave = Wave::noise,
                        .duration = 0.05f,
                        .attack = 0.001f,
                        .gain = 0.15f,
                        .decay = 6.0f,
                        .lowpassHz = 1800.0f,
                        .noiseSeed = 67}}};
        // A rising major arpeggio that lands on a held chord.
        r[win] = {"win",
                  {note(Wave::square, 0.0f, 523.0f, 0.12f, 0.22f), note(Wave::square, 0.11f, 659.0f, 0.12f, 0.22f),
                   note(Wave::square, 0.22f, 784.0f, 0.12f, 0.22f), note(Wave::triangle, 0.33f, 1047.0f, 0.7f, 0.4f),
                   note(Wave::triangle, 0.33f, 784.0f, 0.7f, 0.25f), note(Wave::triangle, 0.33f, 659.0f, 0.7f, 0.25f)}};
        // Two soft notes, the second a fifth up (784 * 1.5 = 1176), starting while the first still
        // has 0.05 s to go.
        r[endPanel] = {"endPanel",
                       {note(Wave::sine, 0.0f, 784.0f, 0.15f, 0.4f), note(Wave::sine, 0.1f, 1175.0f, 0.35f, 0.4f)}};
        // Only 35 ms long, so the drop from 1500 to 900 Hz is heard as a tick and not as a slide.
        r[click] = {"click",
                    {{.wave = Wave::sine,
                      .startHz = 1500.0f,
                      .endHz = 900.0f,
                      .duration = 0.035f,
                      .attack = 0.001f,
                      .gain = 0.5f,
                      .decay = 5.0f}}};
        // The list is filled as a local and only then becomes the const static, so callers never
        // see it half built.
        return r;
    }();
    return recipes;
}

}  // namespace scenes::sound
