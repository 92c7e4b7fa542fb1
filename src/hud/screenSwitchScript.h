#pragma once
// Opens and closes a screen from buttons: their clicks are bound to show and hide.
#include "platform/core/component.h"

namespace bd {
class SceneObject;
}

class screenSwitchScript : public bd::Component {
public:
    bd::SceneObject* screen = nullptr;

    void show();
    void hide();
};
