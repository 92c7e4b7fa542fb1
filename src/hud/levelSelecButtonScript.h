#pragma once
// One level's button on the level selection screen: locked, or the level number with its
// best score; a click on an unlocked level plays it.
#include <string>

#include "platform/core/component.h"

namespace bd {
class Button;
class Label;
class SceneObject;
}  // namespace bd

class levelSelecButtonScript : public bd::Component {
public:
    bd::Button* buttonComponent = nullptr;
    int index = 0;
    bd::SceneObject* lockedLevelView = nullptr;
    bd::SceneObject* unlockeLevelView = nullptr;
    bd::Label* numberView = nullptr;
    bd::SceneObject* bestScoreLabel = nullptr;
    bd::SceneObject* currentLevelMark = nullptr;  // shown on the level now chosen

    void start() override;
    // Shows the level of `index` as the progress stands: locked, or its number and best. A page
    // turn of the grid gives the button another level and calls it again.
    void showLevel();

    void HandleClick();
    void enableButton();

private:
    std::string templateNumber_, templateBest_;
};
