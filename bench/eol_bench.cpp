// One physics step over the end-of-level floor as the game builds it (the real templates: 1600
// boxes with their trigger spheres, the shattered versions' pool stocked as play leaves it, the
// platform's triggers, floor and destruction sphere), while the destruction sphere grows
// through the field to a size of 30 and the shattered pieces of every box it reaches fly. Each
// run is the first second after the diving character's body enters the platform's trigger;
// only the physics step is timed.
#include <benchmark/benchmark.h>

#include <memory>

#include "game/GlobalGameManager.h"
#include "hazards/boxPlatformManager.h"
#include "hazards/brokenBoxPool.h"
#include "hazards/myBoxScriptEOL.h"
#include "hud/ScoreManager.h"
#include "platform/core/world.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "pool/ObjectPooler.h"
#include "scenes/boxTemplates.h"
#include "scenes/poolConfig.h"

namespace {

constexpr float dt = 1.0f / 60.0f;
constexpr int framesPerRun = 60;
constexpr float platformY = -300.0f;

class EndOfLevel {
public:
    EndOfLevel() {
        world.provide<bd::PhysicsWorld>(&physics);
        world.beginBuild();
        world.createObject("gameManager").addComponent<GlobalGameManager>();
        score = &world.createObject("scoreManager").addComponent<ScoreManager>();
        score->setEnabled(false);
        world.createObject("boxPlatformManager").addComponent<boxPlatformManager>().boxInnerSideMaterials =
            scenes::boxInnerSideMaterials();
        pool = &world.createObject("pool").addComponent<ObjectPooler>();
        pool->itemsToPool = {{1, scenes::endOfLevelPlatformTemplate(), false},
                             {1600, scenes::dayEndOfLevelBoxTemplate(), false}};
        // The versions play has made ahead by the time the character arrives.
        auto kinds = scenes::brokenBoxPoolConfiguration(true);
        for (auto& kind : kinds) kind.madeAtStart = kind.madeAhead;
        world.createObject("brokenBoxPool").addComponent<brokenBoxPool>().kinds = std::move(kinds);
        world.endBuild();
        frame();
        bd::SceneObject* platform = pool->GetPooledObject(11);
        platform->transform().setPosition({0.0f, platformY, 0.0f});
        platform->setActive(true);
        frame();  // its first frame lays the boxes out
        score->setEOLColliderSize(30.0f);
        // The diving body, passing the platform's trigger.
        body = &world.createObject("body");
        body->setLayer(8);
        body->transform().setPosition({0.0f, platformY + 14.0f, -30.0f});
        body->addComponent<bd::Rigidbody>().setKinematic(true);
        body->addComponent<bd::SphereCollider>(1.0f);
    }

    // A frame in the frame loop's order; the physics step is what the caller times.
    void beforeStep() {
        world.beginFrame(dt);
        world.runFixedStep();
    }
    void step() { physics.step(dt); }
    void afterStep() {
        world.runStartAndUpdate();
        world.runRoutinesAndDelayedCalls();
        world.runLateUpdate();
        world.runDestroys();
        world.endFrame();
        if (body && body->activeSelf()) body->setActive(false);  // one frame inside the trigger is enough
    }
    void frame() {
        beforeStep();
        step();
        afterStep();
    }

    bd::PhysicsWorld physics;
    bd::World world;
    ScoreManager* score = nullptr;
    ObjectPooler* pool = nullptr;
    bd::SceneObject* body = nullptr;
};

void physicsStepWhileTheFieldIsDestroyed(benchmark::State& state) {
    std::unique_ptr<EndOfLevel> scene;
    int frame = framesPerRun;
    long broken = 0;
    std::size_t bodies = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (frame == framesPerRun) {
            if (scene) broken += scene->score->currentScore;
            scene.reset();
            scene = std::make_unique<EndOfLevel>();
            frame = 0;
        }
        scene->beforeStep();
        state.ResumeTiming();
        scene->step();
        state.PauseTiming();
        bodies = std::max(bodies, scene->physics.bodyCount());
        scene->afterStep();
        ++frame;
        state.ResumeTiming();
    }
    if (scene) broken += scene->score->currentScore;
    state.counters["boxesBrokenPerRun"] = double(broken) / double(state.iterations() / framesPerRun);
    state.counters["mostBodies"] = double(bodies);
}
BENCHMARK(physicsStepWhileTheFieldIsDestroyed)->Iterations(framesPerRun * 10)->Unit(benchmark::kMicrosecond);

// For scale: the same floor with nothing happening.
void physicsStepOverTheStillField(benchmark::State& state) {
    EndOfLevel scene;
    scene.body->setActive(false);
    for (auto _ : state) scene.step();
}
BENCHMARK(physicsStepOverTheStillField)->Unit(benchmark::kMicrosecond);

// What filling the pools costs per copy: a platform (ten boxes), an end-of-level box (one
// object), and a shattered version of each kind of box (four pieces, three pieces). All are
// built switched off, so no hook runs until a copy is handed out.
void copyTemplate(benchmark::State& state, const bd::ObjectTemplate& objectTemplate) {
    bd::World world;
    for (auto _ : state) {
        bd::SceneObject& copy = world.instantiate(objectTemplate);
        benchmark::DoNotOptimize(&copy);
        state.PauseTiming();
        world.destroy(copy);
        world.runDestroys();
        state.ResumeTiming();
    }
}
void copyBoxPlatform(benchmark::State& state) { copyTemplate(state, scenes::dayBoxPlatformTemplate()); }
void copyEndOfLevelBox(benchmark::State& state) { copyTemplate(state, scenes::dayEndOfLevelBoxTemplate()); }
void copyShatteredPlatformBox(benchmark::State& state) {
    copyTemplate(state, scenes::shatteredVersionTemplate(false, true, 0));
}
void copyShatteredEndOfLevelBox(benchmark::State& state) {
    copyTemplate(state, scenes::shatteredVersionTemplate(true, true, 0));
}
BENCHMARK(copyBoxPlatform)->Unit(benchmark::kMicrosecond);
BENCHMARK(copyEndOfLevelBox)->Unit(benchmark::kMicrosecond);
BENCHMARK(copyShatteredPlatformBox)->Unit(benchmark::kMicrosecond);
BENCHMARK(copyShatteredEndOfLevelBox)->Unit(benchmark::kMicrosecond);

}  // namespace
