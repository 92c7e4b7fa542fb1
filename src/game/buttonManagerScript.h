#pragma once
#include "platform/core/component.h"

// The operations behind the next-level and home buttons.
class buttonManagerScript : public bd::Component {
public:
    void loadNextLevel();
    void goHome();
};
