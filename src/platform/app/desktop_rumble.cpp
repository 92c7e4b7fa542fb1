/*
 * Maps each haptic kind to a strength and a length and plays it on one SDL haptic device. Until
 * open has succeeded, play does nothing. close undoes open and is run by the destructor, by a
 * repeated open and by an open that finds no fitting device.
 */
#include "platform/app/desktop_rumble.h"

#include <SDL2/SDL.h>

namespace bd {
namespace {

struct Pulse {
    float strength;  // 0..1
    unsigned milliseconds;
};

// Light taps for boxes, a long strong one for the end of an attempt.
Pulse pulseOf(HapticKind kind) {
    switch (kind) {
        case HapticKind::soft: return {0.25f, 20};
        case HapticKind::medium: return {0.5f, 40};
        case HapticKind::win: return {0.7f, 250};
        case HapticKind::lose: return {1.0f, 400};
    }
    return {0.0f, 0};
}

}  // namespace

DesktopRumble::~DesktopRumble() { close(); }

bool DesktopRumble::open() {
    close();
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return false;
    started_ = true;
    for (int i = 0; i < SDL_NumHaptics() && !device_; ++i) {
        SDL_Haptic* device = SDL_HapticOpen(i);
        if (!device) continue;
        // Rumble has to be initialised before it can play, so a device that fails here is closed
        // and the search goes on.
        if (SDL_HapticRumbleSupported(device) == SDL_TRUE && SDL_HapticRumbleInit(device) == 0)
            device_ = device;
        else
            SDL_HapticClose(device);
    }
    if (!device_) close();
    return device_ != nullptr;
}

void DesktopRumble::play(HapticKind kind) {
    if (!device_) return;
    const Pulse pulse = pulseOf(kind);
    SDL_HapticRumblePlay(device_, pulse.strength, pulse.milliseconds);
}

void DesktopRumble::close() {
    if (device_) SDL_HapticClose(device_);
    device_ = nullptr;
    if (started_) {
        SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    }
    started_ = false;
}

}  // namespace bd
