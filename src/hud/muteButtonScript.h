#pragma once
// The HUD's sound switch: a click mutes or unmutes the game and saves the choice; the caption
// says what is on now.
#include "platform/core/component.h"

namespace bd {
class Label;
}

class muteButtonScript : public bd::Component {
public:
    bd::Label* caption = nullptr;
    const char* soundOnText = "";
    const char* mutedText = "";

    void toggleMute();
    void showState();
};
