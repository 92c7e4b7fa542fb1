#pragma once
// The one long-lived component: progress, scene reloads and the analytics reports.
#include <string>
#include <vector>

#include "game/levelCatalogue.h"
#include "platform/core/component.h"
#include "platform/services/settings_store.h"

class GlobalGameManager : public bd::Component {
public:
    static GlobalGameManager* instance;

    int currentLevel = 1;
    int unlockedLevelNumber = 0;
    // The last level: the data folder's levels, counted once when the manager is created.
    int totalLevelsNumber = 0;
    int timesPlayed = 0;
    std::vector<int> highScores;
    int coins = 0;
    int isDay = 0;
    // 1: the game plays no sound. Its own setting, beside the progress.
    int isMuted = 0;
    // Which levels there are; totalLevelsNumber is its last.
    levelCatalogue levels;

    const bd::OperationTable& operationTable() const override;

    void onCreated() override;
    void onDestroyed() override;

    void loadLevelNumberUnlocked();
    void loadTimesPlayed();
    void loadHighScores();
    void loadCoins();
    void loadLightOn();
    void loadMuted();
    void saveLevelNumberUnlocked(int localLevel);
    void saveHighScores(int score);
    void addAndSaveTimesPlayed();
    void saveCoins(int coinNumber);
    void saveLightsOn(int lightsOn);
    void saveMuted(int muted);
    void reloadScene();
    void reloadeAfter(float time);
    void MoravelGameStarted();
    void MoravelGameSuccess(int localScore);
    void MoravelGameFail(int localScore);

    // "LV_" + the current level, the name every report carries.
    std::string levelName() const;
    static std::string highScoreKey(int level);

private:
    int load(const char* key, int defaultValue, bd::IntRange range) const;
    void store(const std::string& key, int value);
};
