/*
 * Draws one level button from the shared progress in GlobalGameManager and turns a click into a
 * level load. start() subscribes the click, keeps the labels' own texts and draws once; after that
 * showLevel() can run again for a new index. Drawing and clicking both go through unlocked(),
 * which also guards the manager pointer for the code behind it.
 */
#include "hud/levelSelecButtonScript.h"

#include <string>

#include "game/GlobalGameManager.h"
#include "hud/levelScreenSetupScript.h"
#include "platform/core/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"

namespace {

// With no manager this is false, so a caller that got true may use instance without testing it
// again.
bool unlocked(int level) {
    return GlobalGameManager::instance && GlobalGameManager::instance->unlockedLevelNumber >= level;
}

int bestScoreOf(int level) {
    // Only reached for an unlocked level, so instance is set. A level without an entry scores 0:
    // with three scores stored, level 3 gives 0.
    const std::vector<int>& scores = GlobalGameManager::instance->highScores;
    return level >= 0 && static_cast<std::size_t>(level) < scores.size() ? scores[static_cast<std::size_t>(level)] : 0;
}

void setActive(bd::SceneObject* object, bool active) {
    if (object) object->setActive(active);
}

}  // namespace

void levelSelecButtonScript::start() {
    if (buttonComponent) buttonComponent->onClick.subscribe<&levelSelecButtonScript::HandleClick>(this);
    // Must come before showLevel(), which writes over both labels; a locked level puts these texts
    // back.
    if (numberView) templateNumber_ = numberView->text();
    if (auto* label = bestScoreLabel ? bestScoreLabel->getComponent<bd::Label>() : nullptr)
        templateBest_ = label->text();
    showLevel();
}

void levelSelecButtonScript::showLevel() {
    auto* best = bestScoreLabel ? bestScoreLabel->getComponent<bd::Label>() : nullptr;
    if (!unlocked(index)) {
        // The number and score labels show what the template shows.
        if (numberView) numberView->setText(templateNumber_);
        if (best) best->setText(templateBest_);
        setActive(currentLevelMark, false);
        setActive(unlockeLevelView, false);
        setActive(lockedLevelView, true);
        return;
    }
    if (numberView) numberView->setText(std::to_string(index));
    setActive(currentLevelMark, GlobalGameManager::instance->currentLevel == index);
    setActive(unlockeLevelView, true);
    setActive(lockedLevelView, false);
    if (best) best->setText(std::to_string(bestScoreOf(index)));
}

void levelSelecButtonScript::HandleClick() {
    if (!unlocked(index)) return;
    // Set before the load, and kept even if the parent has no levelScreenSetupScript to load it.
    GlobalGameManager::instance->currentLevel = index;
    bd::SceneObject* container = sceneObject().parent();
    if (auto* screen = container ? container->getComponent<levelScreenSetupScript>() : nullptr)
        screen->loadLevel(index);
}

// Every button is already set up from the progress when the screen is built.
void levelSelecButtonScript::enableButton() {}
