/*
 * Loads the game scene directly as soon as the component starts.
 */
#include "game/gameLaunchScript.h"

#include "platform/core/world.h"

void gameLaunchScript::start() { world().loadScene("gameScene"); }
