/*
 * Both buttons reload the game scene through the shared manager; next-level first advances the
 * level, stopping at the last.
 */
#include "game/buttonManagerScript.h"

#include "game/GlobalGameManager.h"

void buttonManagerScript::loadNextLevel() {
    GlobalGameManager& manager = *GlobalGameManager::instance;
    if (manager.currentLevel < manager.totalLevelsNumber) ++manager.currentLevel;
    manager.reloadScene();
}

void buttonManagerScript::goHome() { GlobalGameManager::instance->reloadScene(); }
