#include "level/levelLoader.h"

#include "game/GlobalGameManager.h"
#include "level/levelFileReader.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/services/data_folder.h"
#include "platform/ui/label.h"

void levelLoader::onActivated() { world().sceneLoaded.subscribe<&levelLoader::OnLevelFinishedLoading>(this); }

void levelLoader::onDeactivated() { world().sceneLoaded.unsubscribe<&levelLoader::OnLevelFinishedLoading>(this); }

void levelLoader::OnLevelFinishedLoading(const std::string& /*scene*/) { loadCurrentLevel(); }

void levelLoader::loadCurrentLevel() {
    GlobalGameManager& manager = *GlobalGameManager::instance;
    levelNumber = manager.currentLevel;
    if (levelNumberText) levelNumberText->setText(levelNumber > 0 ? "LV " + std::to_string(levelNumber) : "");
    if (manager.timesPlayed == 0) {
        if (levelSelectionBtn) levelSelectionBtn->setActive(false);
        if (levelNumberText) levelNumberText->sceneObject().setActive(false);
        if (dayNightBtn) dayNightBtn->setActive(false);
    }
    levelDataFileName = levelFileReader::levelFileName(levelNumber);
    readLevelData();
}

void levelLoader::loadLevel(int localLevelNumber) {
    levelDataFileName = levelFileReader::levelFileName(localLevelNumber);
    readLevelData();
}

void levelLoader::readLevelData() {
    ++readCount;
    levelError.clear();
    const std::string relative = "levels/" + levelDataFileName;
    const bd::DataFolder* data = world().service<bd::DataFolder>();
    if (!data) {
        levelError = relative + ": no shipped data folder";
        bd::Log::error(levelError);
        return;
    }
    // The checker's limit too: what it passes, the game loads.
    const bd::ReadResult file = data->readText(relative, levelFileReader::maxFileBytes);
    if (!file.ok) {
        levelError = file.error;
        bd::Log::error(levelError);
        return;
    }
    levelLoadString = file.text;
    levelReadResult read = levelFileReader::readLevelText(levelLoadString);
    if (!read.data) {
        // A file that breaks the format is reported and never laid out.
        const std::string path = data->pathOf(relative).string();
        for (const levelProblem& p : read.problems) bd::Log::error(path + ": " + p.where + ": " + p.message);
        levelError = path + ": " + (read.problems.empty() ? std::string("unreadable level")
                                                          : read.problems.front().where + ": " + read.problems.front().message);
        return;
    }
    levelData = std::move(*read.data);
    totalNumberOfSets = levelData.setNumber;
    GlobalGameManager::instance->MoravelGameStarted();
    OnLevelLoaded.raise();
}
