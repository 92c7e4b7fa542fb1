#include "platform/audio/audio.h"

#include <cmath>

#include "platform/audio/synth.h"

namespace bd {
namespace {
// Room for several sounds at once before the sum clips.
constexpr float masterGain = 0.6f;
}  // namespace

void Audio::setBank(const std::vector<SoundRecipe>& recipes) {
    // Voices refer to clips by index, so they go together with the old bank.
    mixer_ = AudioMixer{};
    for (const SoundRecipe& recipe : recipes) mixer_.addClip(synthesize(recipe, sampleRate));
}

void Audio::play(int sound, float gain, float rate) {
    if (muted_ || !heard() || sound < 0 || sound >= soundCount()) return;
    ++played_;
    // Without an output advance() never mixes, so voices queued here would never finish.
    if (!outputs_.empty()) mixer_.play(sound, gain, rate);
    if (listener_) listener_(sound, gain, rate);
}

void Audio::setMuted(bool muted) {
    muted_ = muted;
    if (muted) mixer_.stopAll();
}

void Audio::advance(double seconds) {
    if (outputs_.empty() || !(seconds > 0.0)) return;
    owedSamples_ += seconds * sampleRate;
    const double whole = std::floor(owedSamples_);
    owedSamples_ -= whole;
    block_.resize(static_cast<std::size_t>(whole));
    // With nothing playing, a block the last call left silent is silent again (and what the
    // resize adds is zeros).
    const bool silent = mixer_.voicesPlaying() == 0;
    if (!silent || !blockSilent_) mixer_.mix(block_.data(), block_.size(), masterGain);
    blockSilent_ = silent;
    for (const SampleOutput& output : outputs_) output(block_.data(), block_.size());
}

}  // namespace bd
