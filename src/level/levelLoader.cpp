/*
 * Reads the current level's file once a scene has loaded and announces its records through
 * OnLevelLoaded. The number comes from GlobalGameManager, which also decides which labels and
 * buttons show; the file then passes through the shared reader. Listeners are told only after the
 * records are in place. A failed read leaves the earlier records alone and brings up the
 * unreadable-level screen, unless an earlier good text of the same file can stand in.
 */
#include "level/levelLoader.h"

#include <optional>
#include <string>

#include "game/GlobalGameManager.h"
#include "hud/unreadableLevelScreen.h"
#include "level/levelFileReader.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/services/data_folder.h"
#include "platform/ui/label.h"

namespace {

// A retry reads the same file again: the records of the last text that read well are copied
// instead of parsed anew. The text is compared in full, so an edited file is read afresh.
levelReadResult readRemembered(const std::string& text) {
    static std::string lastText;
    static std::optional<levelObjectData> lastData;
    // lastData is tested first so that nothing matches before a first success. The caller gets a
    // copy and may move the records out without emptying the remembered ones.
    if (lastData && text == lastText) return levelReadResult{lastData, {}};
    levelReadResult read = levelFileReader::readLevelText(text);
    if (read.data) {
        lastText = text;
        lastData = read.data;
    }
    return read;
}

}  // namespace

void levelLoader::onActivated() { world().sceneLoaded.subscribe<&levelLoader::OnLevelFinishedLoading>(this); }

// Must mirror onActivated, or the world would go on calling a loader that is no longer active.
void levelLoader::onDeactivated() { world().sceneLoaded.unsubscribe<&levelLoader::OnLevelFinishedLoading>(this); }

void levelLoader::OnLevelFinishedLoading(const std::string& /*scene*/) { loadCurrentLevel(); }

void levelLoader::loadCurrentLevel() {
    GlobalGameManager& manager = *GlobalGameManager::instance;
    levelNumber = manager.currentLevel;
    if (levelNumberText) levelNumberText->setText(levelNumber > 0 ? "LV " + std::to_string(levelNumber) : "");
    // The two ends show this level and the next. On level 20 of 20 the start stays visible and the
    // end is hidden, since 21 is past the total. The label's parent is switched, so each label
    // needs one.
    for (auto [end, shown] : {std::pair{progressStartText, levelNumber}, std::pair{progressEndText, levelNumber + 1}}) {
        if (!end) continue;
        end->setText(std::to_string(shown));
        end->sceneObject().parent()->setActive(levelNumber > 0 && shown <= manager.totalLevelsNumber &&
                                               manager.timesPlayed > 0);
    }
    // Before the first play these are only switched off; nothing here switches them back on.
    if (manager.timesPlayed == 0) {
        if (levelSelectionBtn) levelSelectionBtn->setActive(false);
        if (levelNumberText) levelNumberText->sceneObject().setActive(false);
        if (dayNightBtn) dayNightBtn->setActive(false);
    }
    levelDataFileName = levelFileReader::levelFileName(levelNumber);
    readLevelData();
}

// Leaves levelNumber and the labels as loadCurrentLevel set them.
void levelLoader::loadLevel(int localLevelNumber) {
    levelDataFileName = levelFileReader::levelFileName(localLevelNumber);
    readLevelData();
}

void levelLoader::readLevelData() {
    // Counts attempts, failed ones included.
    ++readCount;
    levelError.clear();
    const std::string relative = "levels/" + levelDataFileName;
    const bd::DataFolder* data = world().service<bd::DataFolder>();
    if (!data) {
        bd::Log::error(relative + ": no shipped data folder");
        reportUnreadable(relative + ": no shipped data folder");
        return;
    }
    // The checker's limit too: what it passes, the game loads.
    const bd::ReadResult file = data->readText(relative, levelFileReader::maxFileBytes);
    if (!file.ok) {
        bd::Log::error(file.error);
        reportUnreadable(file.error);
        return;
    }
    levelLoadString = file.text;
    levelReadResult read = readRemembered(levelLoadString);
    if (!read.data) {
        // A file that breaks the format is reported and never laid out.
        const std::string path = data->pathOf(relative).string();
        // The log gets every listed problem, levelError only the first.
        for (const levelProblem& p : read.problems) bd::Log::error(path + ": " + p.where + ": " + p.message);
        const std::string error =
            path + ": " +
            (read.problems.empty() ? std::string("unreadable level")
                                   : read.problems.front().where + ": " + read.problems.front().message);
        // While a designer watches the file, a broken edit keeps the last good tower.
        const auto lastGood = lastGoodLevels.find(levelDataFileName);
        if (!keepsLastGoodLevel || lastGood == lastGoodLevels.end()) {
            reportUnreadable(error);
            return;
        }
        // The error is kept although a tower is laid out, so the broken edit can still be noticed;
        // the unreadable-level screen is not called up.
        levelError = error;
        levelLoadString = lastGood->second;
        // Usually answered from memory, because a text that fails never replaces the remembered
        // one.
        read = readRemembered(levelLoadString);
        if (!read.data) {
            reportUnreadable(error);
            return;
        }
    } else if (keepsLastGoodLevel) {
        lastGoodLevels[levelDataFileName] = levelLoadString;
    }
    // The records and the set count must be in place before the two calls below, whose receivers
    // may read them.
    levelData = std::move(*read.data);
    totalNumberOfSets = levelData.setNumber;
    GlobalGameManager::instance->MoravelGameStarted();
    OnLevelLoaded.raise();
}

void levelLoader::reportUnreadable(std::string error) {
    levelError = std::move(error);
    if (unreadableLevelScreenRef) unreadableLevelScreenRef->show(levelNumber);
}
