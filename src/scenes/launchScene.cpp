// The launch scene: the game manager, which survives every load, and the script that enters
// the game scene.
#include "game/GlobalGameManager.h"
#include "game/gameLaunchScript.h"
#include "platform/core/world.h"
#include "scenes/gameScenes.h"
#include "scenes/sceneNames.h"

namespace scenes {

void buildLaunchScene(bd::World& world) {
    world.createObject("GlobalGameManager").addComponent<GlobalGameManager>();
    world.createObject("gameLaunch").addComponent<gameLaunchScript>();
}

void registerAll(bd::World& world) {
    world.scenes().add(launch, buildLaunchScene);
    world.scenes().add(game, buildGameScene);
    world.scenes().add("runner", buildRunnerScene);
}

}  // namespace scenes
