// The tower part of "gameScene": the pool, the platform registry, the world generator and the
// walls across the shaft.
//
// Layout (world units, y up, the tower's axis at x = 0, z = 0; set i spans 50 - 100 i down to
// -50 - 100 i; N sets; levelEndY = 50 - 100 N):
//
//   platforms     roots at (0, y, 0), 2 apart; ten wedge boxes of a disc of radius 10 and
//                 thickness 0.8 (top at y + 0.4), each box's object half way out on its
//                 wedge's middle line; landing trigger y + 1.6 .. y + 2.4; the character rests
//                 at y + 4 (boxTuning.h).
//   TNT stick     stands where its box stood; solid sphere of radius 1.2 on layer 14. Its blast
//                 is a solid sphere of radius 3.5 on layer 14: a level-0 smashing sphere (lowest
//                 point 2 below the character) meets the stick with the character at most 3.2
//                 above it, well inside the blast plus the body's radius of 1, so the character
//                 dies; across the shaft (6 or more to the side) the blast does not reach.
//   moving group  its sticks 2 apart along x, centred on it, in the plane z = 0.
//   coin          trigger sphere of radius 0.8 on layer 18, at z = 0.
//   walls         three trigger capsules of radius 1 lying along x (x from -15 to 15) at
//                 z = 0, starting at y = -150, -250, -350, the bottoms of sets 1, 2 and 3.
//                 Passing one retires every pooled copy more than 50 above it and builds the
//                 next set; it then waits 300 lower. So the wall at the bottom of set j builds
//                 set j + 2: the character always has the whole next set below it, and what is
//                 live spans at most three sets. Sets 0 to 2 are built at load. A wall never
//                 moves below levelEndY, and the ones that start below it (levels of 2 or 3
//                 sets) lie under the end-of-level floor, off the dive's path (it eases out
//                 to z = -30).
//   end of level  platform at y = -100 N (levelEndY - 50): 40 x 40 box tiles with their tops
//                 at that height; floor (layer 12) met at levelEndY - 11.45; its trigger and
//                 the dive goal (layer 20) across the field above the boxes (boxTuning.h).
//
// The shattered pieces carry no colliders: a wall fires on whatever enters it, and pieces
// falling from the platforms above would otherwise stream sets early.
#include "game/GlobalGameManager.h"
#include "hazards/boxPlatformManager.h"
#include "hazards/brokenBoxPool.h"
#include "level/levelLoader.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/render/particle_system.h"
#include "platform/ui/label.h"
#include "pool/ObjectPooler.h"
#include "scenes/boxTemplates.h"
#include "scenes/gameScenes.h"
#include "scenes/hudLayout.h"
#include "scenes/poolConfig.h"
#include "scenes/towerLayout.h"
#include "scenes/towerTemplates.h"
#include "world/worldGenerator.h"

namespace scenes {
namespace {

bd::SceneObject* named(bd::World& world, const char* name) { return world.findIncludingInactive(name); }

bd::Label* labelNamed(bd::World& world, const char* name) {
    bd::SceneObject* object = named(world, name);
    return object ? object->getComponent<bd::Label>() : nullptr;
}

}  // namespace

void buildTower(bd::World& world) {
    const bool day = !GlobalGameManager::instance || GlobalGameManager::instance->isDay != 0;

    ObjectPooler& pool = world.createObject("ObjectPooler").addComponent<ObjectPooler>();
    pool.itemsToPool = poolConfiguration(day);
    brokenBoxPool& shattered = world.createObject("brokenBoxPool").addComponent<brokenBoxPool>();
    shattered.kinds = brokenBoxPoolConfiguration(day);
    shattered.madePerFrame = shatteredVersionsMadePerFrame;

    world.createObject("boxPlatformManager").addComponent<boxPlatformManager>().boxInnerSideMaterials =
        boxInnerSideMaterials();

    worldGenerator& generator = world.createObject("worldGenerator").addComponent<worldGenerator>();
    generator.levelLoaderRef = world.findComponent<levelLoader>(true);
    generator.daySkybox = daySkyMaterial();
    generator.nightSkybox = nightSkyMaterial();
    generator.levelText = labelNamed(world, "levelNumberText");
    generator.coinText = labelNamed(world, "coinLabelText");
    generator.descriptionText = labelNamed(world, "touchToBeginLabel");
    // White type by day and by night: the pills under it change instead.
    generator.darkColor = hud::textColor;
    generator.brightColor = hud::textColor;
    generator.scoreLabelText = labelNamed(world, "scoreLabelText");
    generator.bestScoreLabelText = labelNamed(world, "bestScoreLabelText");
    generator.scorePanel = named(world, "scorePanel");
    generator.nextLevelBtn = named(world, "nextLevelBtn");
    generator.homeBtn = named(world, "goHomeBtn");
    if (bd::SceneObject* confetti = named(world, "confetti"))
        generator.confetti = confetti->getComponent<bd::ParticleSystem>();

    for (float height : tower::wallHeights)
        world.instantiate(wallTemplate()).transform().setPosition(glm::vec3(0.0f, height, 0.0f));
}

}  // namespace scenes
