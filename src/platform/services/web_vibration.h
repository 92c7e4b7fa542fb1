#pragma once
// Haptics in the browser: the phone's vibration motor through navigator.vibrate, where the
// browser has it (most phones' browsers; not desktops, not every mobile browser).
#include "platform/services/haptics.h"

namespace bd {

class WebVibration {
public:
    static bool available();
    static void play(HapticKind kind);
};

}  // namespace bd
