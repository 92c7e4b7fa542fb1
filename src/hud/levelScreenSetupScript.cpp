/*
 * Builds one page's worth of level buttons once, at start, and reuses them for every page. Turning
 * a page goes through showPage, which clamps the page number, renumbers the buttons in child order
 * and hides those past the last level. The page size and page count are worked out from
 * numberOfLevels and the page buttons whenever they are needed, so the level count must be read
 * before anything else. Choosing a level stores it in the game manager and reloads the scene.
 */
#include "hud/levelScreenSetupScript.h"

#include <algorithm>
#include <string>

#include "game/GlobalGameManager.h"
#include "hud/levelSelecButtonScript.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"

void levelScreenSetupScript::start() {
    const GlobalGameManager* manager = GlobalGameManager::instance;
    numberOfLevels = manager ? manager->totalLevelsNumber : 0;
    // The buttons have to exist before showPage hands out levels to them.
    AddButtons();
    if (previousPageBtn) previousPageBtn->onClick.subscribe<&levelScreenSetupScript::previousPage>(this);
    if (nextPageBtn) nextPageBtn->onClick.subscribe<&levelScreenSetupScript::nextPage>(this);
    const int current = manager ? manager->currentLevel : 1;
    // Levels count from 1 and pages from 0: with 9 levels a page, level 9 is on page 0 and level
    // 10 on page 1. The tutorial, level 0, opens the first page.
    showPage(current >= 1 ? (current - 1) / perPage() : 0);
}

std::string levelScreenSetupScript::buttonName(int level) { return "levelButton" + std::to_string(level); }

int levelScreenSetupScript::perPage() const {
    // Without the page buttons there is no other page to go to: every level on the one.
    const bool turns = previousPageBtn && nextPageBtn;
    // Never less than 1, even with no levels, because the callers divide by it.
    return turns && levelsPerPage > 0 ? levelsPerPage : std::max(numberOfLevels, 1);
}

// Rounds up so a partly filled last page counts: 20 levels at 9 a page give (20 + 8) / 9 = 3. With
// no levels there is still one page.
int levelScreenSetupScript::pages() const { return std::max((numberOfLevels + perPage() - 1) / perPage(), 1); }

void levelScreenSetupScript::AddButtons() {
    if (!levelSelectionItem.build) {
        bd::Log::error("level selection '" + sceneObject().name() + "': no button template; the grid stays empty");
        return;
    }
    // The tutorial, level 0, has no button. The grid's layout arranges the copies in this order;
    // a page turn gives them the levels of another page.
    for (int i = 1; i <= std::min(numberOfLevels, perPage()); ++i) {
        bd::SceneObject& item = world().instantiate(levelSelectionItem, &sceneObject());
        item.transform().setLocalScale({1.0f, 1.0f, 1.0f});
        item.setName(buttonName(i));
        if (auto* button = item.getComponent<levelSelecButtonScript>()) button->index = i;
    }
}

void levelScreenSetupScript::showPage(int page) {
    // Out-of-range requests land on the nearest page, so previousPage and nextPage need no checks
    // of their own.
    page_ = std::clamp(page, 0, pages() - 1);
    // With 20 levels at 9 a page, page 2 starts at level 19: two buttons show 19 and 20, and the
    // other seven are hidden.
    const int first = page_ * perPage() + 1;
    int level = first;
    for (bd::SceneObject* child : sceneObject().children()) {
        auto* button = child->getComponent<levelSelecButtonScript>();
        if (!button) continue;
        const bool shown = level <= numberOfLevels;
        child->setActive(shown);
        // A hidden button keeps its old name and index, and is renumbered when a page needs it
        // again.
        if (shown && button->index != level) {
            child->setName(buttonName(level));
            button->index = level;
            // A button not started yet sets itself up when it starts.
            if (button->started()) button->showLevel();
        }
        ++level;
    }
    if (pageLabel) pageLabel->setText(std::to_string(page_ + 1) + " / " + std::to_string(pages()));
    if (previousPageBtn) previousPageBtn->setInteractable(page_ > 0);
    if (nextPageBtn) nextPageBtn->setInteractable(page_ + 1 < pages());
}

void levelScreenSetupScript::previousPage() { showPage(page_ - 1); }

void levelScreenSetupScript::nextPage() { showPage(page_ + 1); }

void levelScreenSetupScript::enableAllLevels() {
    bd::Log::info("enableAllLevels called......");
    // Reaches the buttons hidden on the current page too, as it goes through all children.
    for (bd::SceneObject* child : sceneObject().children())
        if (auto* button = child->getComponent<levelSelecButtonScript>()) button->enableButton();
}

void levelScreenSetupScript::loadLevel(int levelNumber) {
    GlobalGameManager* manager = GlobalGameManager::instance;
    if (!manager) return;
    // Set before the reload, so that the choice is already in place when the scene comes up again.
    manager->currentLevel = levelNumber;
    manager->reloadScene();
}
