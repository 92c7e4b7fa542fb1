// The end-of-level platform takes 1600 boxes from the pool in one step. Measured against the
// plain walk over the same pool: the first inactive copy of the layer in creation order.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/core/world.h"
#include "world/ObjectPooler.h"

namespace {

constexpr int eolBoxLayer = 23;
constexpr int eolBoxCount = 1600;

bd::ObjectTemplate tree(const std::string& name, int layer, int pieces) {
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
            {100, tree("platformDay", 9, 10), true},
            {0, tree("platformNight", 17, 10), true},
            {1, tree("eolPlatform", 11, 4), true},
            {8, tree("tntGroup", 13, 1), true},
            {190, tree("tnt", 14, 1), true},
            {10, tree("levelUpMarker", 16, 1), true},
            {50, tree("coin", 18, 1), true},
            {eolBoxCount, tree("eolBoxDay", eolBoxLayer, 0), true},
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

bd::SceneObject* linearWalk(const ObjectPooler& pool, int layer) {
    for (bd::SceneObject* copy : pool.pooledObjects)
        if (!copy->activeInHierarchy() && copy->layer() == layer) return copy;
    return nullptr;
}

template <class Request>
void layOutEndOfLevel(benchmark::State& state, Request request) {
    GamePool game;
    for (auto _ : state) {
        for (int i = 0; i < eolBoxCount; ++i) {
            bd::SceneObject* box = request(*game.pool);
            box->setActive(true);
            benchmark::DoNotOptimize(box);
        }
        state.PauseTiming();
        game.freeBoxes();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * eolBoxCount);
}

void BM_EndOfLevelBoxes_Pool(benchmark::State& state) {
    layOutEndOfLevel(state, [](ObjectPooler& pool) { return pool.GetPooledObject(eolBoxLayer); });
}

void BM_EndOfLevelBoxes_LinearWalk(benchmark::State& state) {
    layOutEndOfLevel(state, [](ObjectPooler& pool) { return linearWalk(pool, eolBoxLayer); });
}

// The floor of both: handing out from a list made beforehand, so only the activation is paid.
void BM_EndOfLevelBoxes_ActivationOnly(benchmark::State& state) {
    std::vector<bd::SceneObject*> boxes;
    layOutEndOfLevel(state, [&boxes, next = std::size_t{0}](ObjectPooler& pool) mutable {
        if (boxes.empty())
            for (bd::SceneObject* copy : pool.pooledObjects)
                if (copy->layer() == eolBoxLayer) boxes.push_back(copy);
        return boxes[next++ % boxes.size()];
    });
}

BENCHMARK(BM_EndOfLevelBoxes_Pool)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EndOfLevelBoxes_LinearWalk)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EndOfLevelBoxes_ActivationOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
