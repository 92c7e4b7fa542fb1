#pragma once
// A pool sized and shaped like the game's, for measuring the end-of-level platform's 1600
// requests against the plain walk over the same pool: the first inactive copy of the layer in
// creation order (the benchmarks and the cost figures).
#include <string>

#include "platform/core/world.h"
#include "pool/ObjectPooler.h"
#include "pool/objectLayers.h"

namespace benchpool {

constexpr int eolBoxLayer = layers::dayEndOfLevelBox;
constexpr int eolBoxCount = 1600;

inline bd::ObjectTemplate tree(const std::string& name, int layer, int pieces) {
    return {name, layer, [name, pieces](bd::World& world) -> bd::SceneObject& {
                bd::SceneObject& root = world.createObject(name);
                for (int i = 0; i < pieces; ++i) world.createObject("piece", &root);
                return root;
            }};
}

// Sized and shaped like the game's configuration (scenes/poolConfig.cpp), in its order: the
// boxes come after everything else. An end-of-level box is a single object.
struct GamePool {
    bd::World world;
    ObjectPooler* pool = nullptr;

    GamePool() {
        world.beginBuild();
        pool = &world.createObject("pool").addComponent<ObjectPooler>();
        pool->itemsToPool = {
            {100, tree("platformDay", 9, 10), true}, {0, tree("platformNight", 17, 10), true},
            {1, tree("eolPlatform", 11, 4), true},   {8, tree("tntGroup", 13, 1), true},
            {190, tree("tnt", 14, 1), true},         {10, tree("levelUpMarker", 16, 1), true},
            {50, tree("coin", 18, 1), true},         {eolBoxCount, tree("eolBoxDay", eolBoxLayer, 0), true},
            {0, tree("eolBoxNight", 24, 0), true},
        };
        world.endBuild();
        // A level in progress: the platforms and coins in the shaft are in use.
        for (int layer : {9, 18})
            for (int i = 0; i < 20; ++i) pool->GetPooledObject(layer)->setActive(true);
    }

    void freeBoxes() {
        for (bd::SceneObject* copy : pool->pooledObjects)
            if (copy->layer() == eolBoxLayer) copy->setActive(false);
        // What the next frame does first: the world's list of live components closes its holes.
        world.runStarts();
    }
};

inline bd::SceneObject* linearWalk(const ObjectPooler& pool, int layer) {
    for (bd::SceneObject* copy : pool.pooledObjects)
        if (!copy->activeInHierarchy() && copy->layer() == layer) return copy;
    return nullptr;
}

// The floor taken from the pool, as the end-of-level platform lays it out.
template <class Request>
void takeBoxes(GamePool& game, Request request) {
    for (int i = 0; i < eolBoxCount; ++i) request(*game.pool)->setActive(true);
}

}  // namespace benchpool
