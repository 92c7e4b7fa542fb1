#pragma once
#include "platform/core/component.h"

// Enters the game scene before the launch scene's first frame, without a fade.
class gameLaunchScript : public bd::Component {
public:
    void start() override;
};
