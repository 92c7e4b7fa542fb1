#pragma once
// The level selection grid: builds one button per regular level when the screen first runs
// and loads the level a button chooses.
#include <string>

#include "platform/core/component.h"
#include "platform/core/object_template.h"

namespace bd {
class SceneObject;
}

class levelScreenSetupScript : public bd::Component {
public:
    bd::SceneObject* levelSelectionCanvas = nullptr;
    bd::ObjectTemplate levelSelectionItem;

private:
    int numberOfLevels = 0;

public:
    bd::SceneObject* MainCanvas = nullptr;

    void start() override;

    void enableAllLevels();
    void loadLevel(int levelNumber);

    // The name a level's button goes by, so scripts can tap it.
    static std::string buttonName(int level);

private:
    void AddButtons();
};
