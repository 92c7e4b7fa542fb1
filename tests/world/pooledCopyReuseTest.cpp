// A pooled copy handed out again carries nothing of its last use, in the real game scene: the
// sticks a landing removes, swept by the next wall before their own switch-off is due and
// handed to the streamed set, stay armed there and still kill.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "hazards/boxPlatformManager.h"
#include "hazards/boxPlatformScript.h"
#include "hazards/dynamiteScript.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/sphere_collider.h"
#include "player/mainSphere.h"
#include "support/gameHarness.h"
#include "support/tempFolder.h"
#include "world/wallsScript.h"

namespace {

// One platform a set, at 10 below its top: set 0's at y = 40 and set 3's, which the first wall
// (y = -150) streams, at y = -260. Only the first and the last carry sticks.
const char* fourSets = R"({"setNumber":4,"aEOL":1,"bEOL":1,"cEOL":1,"allSetObjects":[
  {"platforms":[{"colorStart":0,"colorStep":1,"y0":10,"TNTs":[1,2,3]}]},
  {"platforms":[{"colorStart":0,"colorStep":1,"y0":10,"TNTs":[]}]},
  {"platforms":[{"colorStart":0,"colorStep":1,"y0":10,"TNTs":[]}]},
  {"platforms":[{"colorStart":0,"colorStep":1,"y0":10,"TNTs":[1,2,3]}]}]})";

std::vector<bd::SceneObject*> sticksOn(boxPlatformScript& platform) {
    std::vector<bd::SceneObject*> out;
    for (bd::SceneObject* child : platform.sceneObject().children())
        if (child->getComponent<dynamiteScript>()) out.push_back(child);
    return out;
}

wallsScript* highestWall(bd::World& world) {
    wallsScript* highest = nullptr;
    world.forEachObject([&](bd::SceneObject& o) {
        if (auto* wall = o.getComponent<wallsScript>())
            if (!highest || wall->transform().position().y > highest->transform().position().y) highest = wall;
    });
    return highest;
}

TEST(pooledCopyReuse, SticksRemovedByALandingAndStreamedOnWithinTheirLingerStayArmedAndKill) {
    tempFolder tmp;
    tmp.write("levels/level001.json", fourSets);
    gameHarness game(tmp / "progress.db", tmp.path());
    game.boot();
    game.manager().currentLevel = 1;
    game.run(2);
    boxPlatformManager& registry = *boxPlatformManager::instance;
    ASSERT_EQ(registry.boxPlatformScripts.size(), 3u) << "the first three sets are built at load";
    const std::vector<bd::SceneObject*> removed = sticksOn(*registry.boxPlatformScripts[0]);
    ASSERT_EQ(removed.size(), 3u);

    // Landing below the first platform removes its sticks quietly; they switch off 3 s later...
    const int removedBefore = dynamiteScript::removedCount;
    registry.deactivatePassedPlatforms(30.0f);
    EXPECT_EQ(dynamiteScript::removedCount - removedBefore, 3);
    game.run(60);
    // ...but a second later the first wall sweeps them up and the next set takes them.
    auto* player = game.world().findComponent<mainSphere>();
    ASSERT_NE(player, nullptr);
    highestWall(game.world())->onTriggerEnter(*player->sceneObject().getComponent<bd::Collider>());
    ASSERT_EQ(registry.boxPlatformScripts.size(), 4u);
    const std::vector<bd::SceneObject*> streamed = sticksOn(*registry.boxPlatformScripts[3]);
    ASSERT_EQ(streamed, removed) << "the pool hands the swept sticks out first";

    game.run(3 * 60);
    for (bd::SceneObject* stick : streamed) {
        EXPECT_TRUE(stick->activeInHierarchy()) << "switched off by its last use's delayed call";
        EXPECT_TRUE(stick->getComponent<dynamiteScript>()->destroyCollider->enabled());
    }
    bd::Collision contact;
    contact.sceneObject = streamed.front();
    contact.collider = streamed.front()->getComponent<bd::Collider>();
    player->onCollisionEnter(contact);
    EXPECT_EQ(mainSphere::playerState, mainSphere::PlayerState::died);
}

}  // namespace
