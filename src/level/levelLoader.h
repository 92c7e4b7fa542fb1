#pragma once
// Reads the current level's file on every load of the game scene and announces it.
#include <map>
#include <string>

#include "level/levelObjectData.h"
#include "platform/core/component.h"
#include "platform/core/notification.h"

namespace bd {
class Label;
class SceneObject;
}  // namespace bd

class unreadableLevelScreen;

class levelLoader : public bd::Component {
public:
    using LevelLoaded = bd::Notification<>;

    std::string levelDataFileName = "level001.json";
    std::string levelLoadString;
    levelObjectData levelData;
    int levelNumber = 0;
    int totalNumberOfSets = 0;
    LevelLoaded OnLevelLoaded;
    bd::Label* levelNumberText = nullptr;
    // The progress bar's ends: this level and the next, hidden where there is none.
    bd::Label* progressStartText = nullptr;
    bd::Label* progressEndText = nullptr;
    bd::SceneObject* dayNightBtn = nullptr;
    bd::SceneObject* levelSelectionBtn = nullptr;
    // Told when the file cannot be read, so the player is not left before an empty shaft.
    unreadableLevelScreen* unreadableLevelScreenRef = nullptr;

    // What the last read found wrong, empty when the level loaded; and how many reads there were.
    std::string levelError;
    int readCount = 0;

    // While a designer watches the files (--watch): a file that fails its checks is reported
    // and the last good text of it is laid out instead, so the tower stays up while it is edited.
    static inline bool keepsLastGoodLevel = false;
    static inline std::map<std::string, std::string> lastGoodLevels;  // by file name

    void onActivated() override;
    void onDeactivated() override;

    void loadCurrentLevel();
    void loadLevel(int localLevelNumber);

private:
    void readLevelData();
    void reportUnreadable(std::string error);
    void OnLevelFinishedLoading(const std::string& scene);
};
