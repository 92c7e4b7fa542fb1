#pragma once
// A headless world for the boxes: physics, visibility, a pool filled from the game's own
// templates, the shattered versions' pool (making each version when it is first asked for),
// the platform registry with the palette, and the score keeper. Frames run in the frame loop's
// order with one physics step each.
#include <vector>

#include "game/GlobalGameManager.h"
#include "hazards/boxPlatformManager.h"
#include "hazards/boxPlatformScript.h"
#include "hazards/brokenBoxPool.h"
#include "hazards/myBoxScript.h"
#include "hud/ScoreManager.h"
#include "platform/core/screen.h"
#include "platform/core/world.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/visibility_system.h"
#include "pool/ObjectPooler.h"
#include "scenes/boxTemplates.h"
#include "scenes/poolConfig.h"
#include "scenes/towerTemplates.h"
#include "world/worldGenerator.h"

namespace boxtest {

inline constexpr float frameTime = 1.0f / 60.0f;

class BoxWorld {
public:
    explicit BoxWorld(std::vector<ObjectPoolItem> items = defaultItems(),
                      std::vector<brokenBoxPool::Kind> kinds = onDemandKinds()) {
        world.provide<bd::PhysicsWorld>(&physics);
        world.provide<bd::VisibilitySystem>(&visibility);
        world.provide<bd::Screen>(&screen);
        world.beginBuild();
        manager = &world.createObject("gameManager").addComponent<GlobalGameManager>();
        generator = &world.createObject("worldGenerator").addComponent<worldGenerator>();
        bd::SceneObject& scoreObject = world.createObject("scoreManager");
        score = &scoreObject.addComponent<ScoreManager>();
        // Its start wants the whole HUD; only its points matter here.
        score->setEnabled(false);
        registry = &world.createObject("boxPlatformManager").addComponent<boxPlatformManager>();
        registry->boxInnerSideMaterials = scenes::boxInnerSideMaterials();
        pool = &world.createObject("pool").addComponent<ObjectPooler>();
        pool->itemsToPool = std::move(items);
        shattered = &world.createObject("brokenBoxPool").addComponent<brokenBoxPool>();
        shattered->kinds = std::move(kinds);
        world.endBuild();
    }

    // The game's kinds, none made ahead: a version is made when a box first needs it.
    static std::vector<brokenBoxPool::Kind> onDemandKinds() {
        auto kinds = scenes::brokenBoxPoolConfiguration(true);
        for (auto& kind : kinds) kind.madeAtStart = kind.madeAhead = 0;
        return kinds;
    }

    static std::vector<ObjectPoolItem> defaultItems() {
        return {{2, scenes::dayBoxPlatformTemplate(), true},
                {2, scenes::nightBoxPlatformTemplate(), true},
                {4, scenes::tntStickTemplate(), true}};
    }

    // A platform as the generator lays one out: coloured while still in the pool, placed,
    // switched on, registered.
    boxPlatformScript& placePlatform(float y, int layer = 9, int start = 0, int step = 1) {
        bd::SceneObject* copy = pool->GetPooledObject(layer);
        boxPlatformScript& platform = *copy->getComponent<boxPlatformScript>();
        platform.boxPlatformCreated(start, step);
        copy->transform().setPosition({0.0f, y, 0.0f});
        copy->setActive(true);
        registry->addPlatform(&platform);
        return platform;
    }

    // A kinematic sphere on a layer, like one of the character's colliders.
    bd::SceneObject& probe(int layer, const glm::vec3& at, float radius = 1.0f, bool trigger = true) {
        bd::SceneObject& o = world.createObject("probe");
        o.setLayer(layer);
        o.transform().setPosition(at);
        o.addComponent<bd::Rigidbody>().setKinematic(true);
        o.addComponent<bd::SphereCollider>(radius).setTrigger(trigger);
        return o;
    }

    void frame() {
        world.beginFrame(frameTime);
        world.carryOutPendingLoad();
        world.runFixedStep();
        physics.step(world.time().fixedDeltaTime);
        world.runStartAndUpdate();
        world.runRoutinesAndDelayedCalls();
        world.runLateUpdate();
        visibility.update();
        world.runDestroys();
        world.endFrame();
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) frame();
    }

    // Declared before the world: colliders leave them when their objects go.
    bd::PhysicsWorld physics;
    bd::VisibilitySystem visibility;
    bd::Screen screen;
    bd::World world;
    GlobalGameManager* manager = nullptr;
    worldGenerator* generator = nullptr;
    ScoreManager* score = nullptr;
    boxPlatformManager* registry = nullptr;
    ObjectPooler* pool = nullptr;
    brokenBoxPool* shattered = nullptr;
};

// The pieces out under a box: those of the versions handed to it.
inline int activePieces(const myBoxScript& box) {
    int n = 0;
    for (bd::SceneObject* version : box.sceneObject().children())
        for (bd::SceneObject* piece : version->children()) n += piece->activeSelf() ? 1 : 0;
    return n;
}

}  // namespace boxtest
