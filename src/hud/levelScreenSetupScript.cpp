/*
 * Fills the level grid with copies of one button template and starts whichever level is passed to
 * loadLevel. The level count comes from the game manager in start, which must read it before
 * AddButtons loops over it. Each copy learns its level through its index field, and the choice
 * travels back through the manager's currentLevel.
 */
#include "hud/levelScreenSetupScript.h"

#include <string>

#include "game/GlobalGameManager.h"
#include "hud/levelSelecButtonScript.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"

void levelScreenSetupScript::start() {
    // With no manager the count is 0, so the loop adds no buttons.
    numberOfLevels = GlobalGameManager::instance ? GlobalGameManager::instance->totalLevelsNumber : 0;
    AddButtons();
}

std::string levelScreenSetupScript::buttonName(int level) { return "levelButton" + std::to_string(level); }

void levelScreenSetupScript::AddButtons() {
    if (!levelSelectionItem.build) {
        bd::Log::error("level selection '" + sceneObject().name() + "': no button template; the grid stays empty");
        return;
    }
    // The tutorial, level 0, has no button. The grid's layout arranges the copies in this order.
    for (int i = 1; i <= numberOfLevels; ++i) {
        bd::SceneObject& item = world().instantiate(levelSelectionItem, &sceneObject());
        item.transform().setLocalScale({1.0f, 1.0f, 1.0f});
        item.setName(buttonName(i));
        // A template without this script still gives a named item, just no index.
        if (auto* button = item.getComponent<levelSelecButtonScript>()) button->index = i;
    }
}

void levelScreenSetupScript::enableAllLevels() {
    bd::Log::info("enableAllLevels called......");
    for (bd::SceneObject* child : sceneObject().children())
        if (auto* button = child->getComponent<levelSelecButtonScript>()) button->enableButton();
}

void levelScreenSetupScript::loadLevel(int levelNumber) {
    GlobalGameManager* manager = GlobalGameManager::instance;
    if (!manager) return;
    // Stored before the reload, since reloadScene takes no level number.
    manager->currentLevel = levelNumber;
    manager->reloadScene();
}
