/*
 * Passes the sounds the game starts on to the page's own player. The listener set here runs inside
 * Audio::play: on a sound's first play it sends the clip's samples, and after that only the index,
 * gain and rate cross over.
 */
#ifdef __EMSCRIPTEN__
#include "platform/app/web_sound.h"

#include <emscripten/emscripten.h>

#include <memory>
#include <vector>

#include "platform/audio/audio.h"

namespace bd {
namespace {

// The page's player (boxdive-page.js) keeps its own copy of the samples.
// clang-format off
EM_JS(void, webSoundClip, (int sound, const float* samples, int count, int rate), {
    if (Module.boxdiveSound) Module.boxdiveSound.clip(sound, HEAPF32.slice(samples >> 2, (samples >> 2) + count), rate);
});
// clang-format on

// clang-format off
EM_JS(void, webSoundPlay, (int sound, float gain, float rate), {
    if (Module.boxdiveSound) Module.boxdiveSound.play(sound, gain, rate);
});
// clang-format on

}  // namespace

void WebSound::attach(Audio& audio) {
    // Shared, because the listener outlives this call and std::function needs a copyable capture.
    auto sent = std::make_shared<std::vector<bool>>();
    audio.setPlayListener([&audio, sent](int sound, float gain, float rate) {
        // Audio::play has already turned away an index outside the bank, so the cast cannot wrap
        // and the clip lookup below is in range.
        if (static_cast<std::size_t>(sound) >= sent->size()) sent->resize(static_cast<std::size_t>(sound) + 1, false);
        if (!(*sent)[static_cast<std::size_t>(sound)]) {
            const std::vector<float>& clip = audio.clip(sound);
            webSoundClip(sound, clip.data(), static_cast<int>(clip.size()), Audio::sampleRate);
            (*sent)[static_cast<std::size_t>(sound)] = true;
        }
        webSoundPlay(sound, gain, rate);
    });
}

}  // namespace bd
#endif
