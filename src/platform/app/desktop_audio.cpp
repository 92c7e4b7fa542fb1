#include "platform/app/desktop_audio.h"

#include <vector>

#include <SDL2/SDL.h>

namespace bd {

DesktopAudio::~DesktopAudio() {
    if (device_) SDL_CloseAudioDevice(device_);
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string DesktopAudio::open(int sampleRate) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return SDL_GetError();
    subsystem_ = true;
    SDL_AudioSpec want{};
    want.freq = sampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) return SDL_GetError();
    sampleRate_ = sampleRate;
    SDL_PauseAudioDevice(device_, 0);
    return {};
}

void DesktopAudio::queue(const std::int16_t* samples, std::size_t count) {
    if (!device_) return;
    const std::uint32_t queued = SDL_GetQueuedAudioSize(device_) / sizeof(std::int16_t);
    // Frames that come faster than the device plays (a burst after a stall) are let go rather
    // than left to pile up as lag.
    if (queued > static_cast<std::uint32_t>(sampleRate_ / 5)) return;
    // A device that ran dry gets a short lead, so that one late frame is not a gap.
    if (queued == 0) {
        const std::vector<std::int16_t> lead(static_cast<std::size_t>(sampleRate_ / 25), 0);
        SDL_QueueAudio(device_, lead.data(), static_cast<std::uint32_t>(lead.size() * sizeof(std::int16_t)));
    }
    SDL_QueueAudio(device_, samples, static_cast<std::uint32_t>(count * sizeof(std::int16_t)));
}

}  // namespace bd
