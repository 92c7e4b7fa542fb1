// The end-of-level platform takes 1600 boxes from the pool in one step. Measured against the
// plain walk over the same pool: the first inactive copy of the layer in creation order.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "game_pool.h"

namespace {

using namespace benchpool;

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
