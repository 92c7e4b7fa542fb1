#pragma once
// SDL's haptic rumble for the game's vibrations, where the machine has a device that rumbles.
#include <string>

#include "platform/services/haptics.h"

struct _SDL_Haptic;

namespace bd {

class DesktopRumble {
public:
    DesktopRumble() = default;
    ~DesktopRumble();
    DesktopRumble(const DesktopRumble&) = delete;
    DesktopRumble& operator=(const DesktopRumble&) = delete;

    // Opens the first device that can rumble; false when there is none (nothing plays then).
    bool open();
    void play(HapticKind kind);

private:
    void close();

    _SDL_Haptic* device_ = nullptr;
    bool started_ = false;
};

}  // namespace bd
