/*
 * Brings the launch scene up at once, without waiting for a frame to run.
 */
#include "platform/app/app.h"
#include "platform/core/world.h"

namespace bd {

int bootLaunchScene(World& world, const std::string& launchScene) {
    world.loadScene(launchScene);
    world.carryOutPendingLoad();
    world.runStarts();
    return world.loadCount();
}

}  // namespace bd
