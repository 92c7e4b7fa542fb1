// One physics step over the end-of-level floor (40 x 40 unit boxes, 2 apart) while the trigger
// sphere of the destruction grows in it, at several radii from nothing to 30; and one over the
// blast's pieces in flight, alone and with the visibility pass that judges them.
#include <benchmark/benchmark.h>

#include "platform/core/screen.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/visibility_system.h"

namespace {

// The floor's 40 x 40 boxes, 2 apart, each given its collider by addCollider.
template <class AddCollider>
bd::SceneObject& layOutFloor(bd::World& world, AddCollider addCollider) {
    bd::SceneObject& plane = world.createObject("floor");
    for (int i = 0; i < 40; ++i)
        for (int j = 0; j < 40; ++j) {
            bd::SceneObject& box = world.createObject("box", &plane);
            box.transform().setLocalPosition({2.0f * i - 40.0f, 0.0f, 2.0f * j - 40.0f});
            addCollider(box);
        }
    return plane;
}

class Floor {
public:
    Floor() {
        world.provide<bd::PhysicsWorld>(&physics);
        layOutFloor(world, [](bd::SceneObject& box) { box.addComponent<bd::BoxCollider>(); });
        bd::SceneObject& blast = world.createObject("destructionSphere");
        blast.addComponent<bd::Rigidbody>().setKinematic(true);
        sphere = &blast.addComponent<bd::SphereCollider>(0.0f);
        sphere->setTrigger(true);
        physics.step(dt);
    }

    static constexpr float dt = 1.0f / 60.0f;
    bd::PhysicsWorld physics;
    bd::World world;
    bd::SphereCollider* sphere = nullptr;
};

// The sphere keeps its radius: every box in reach stays a touching pair.
void stepWithSphereOfRadius(benchmark::State& state) {
    Floor floor;
    floor.sphere->setRadius(static_cast<float>(state.range(0)));
    floor.physics.step(Floor::dt);
    for (auto _ : state) floor.physics.step(Floor::dt);
    state.counters["colliders"] = static_cast<double>(floor.physics.colliderCount());
}
BENCHMARK(stepWithSphereOfRadius)->Arg(0)->Arg(5)->Arg(10)->Arg(20)->Arg(30)->Unit(benchmark::kMicrosecond);

// The sphere grows from nothing to 30 and starts again, a little more every step.
void stepWhileTheSphereGrows(benchmark::State& state) {
    Floor floor;
    float radius = 0.0f;
    for (auto _ : state) {
        radius = radius >= 30.0f ? 0.0f : radius + 0.5f;
        floor.sphere->setRadius(radius);
        floor.physics.step(Floor::dt);
    }
}
BENCHMARK(stepWhileTheSphereGrows)->Unit(benchmark::kMicrosecond);

// Nothing moves: the cost of 1600 static colliders that stay where they are.
void stepOverAStillFloor(benchmark::State& state) {
    Floor floor;
    floor.sphere->setEnabled(false);
    for (auto _ : state) floor.physics.step(Floor::dt);
}
BENCHMARK(stepOverAStillFloor)->Unit(benchmark::kMicrosecond);

// The end-of-level floor switched on and off: 1600 still trigger spheres joining the broad
// phase in one go, as the level's last platform lays them out (they join the grid at the
// step after), and leaving it.
void switchTheFloorOnAndOff(benchmark::State& state) {
    bd::PhysicsWorld physics;
    bd::World world;
    world.provide<bd::PhysicsWorld>(&physics);
    bd::SceneObject& plane =
        layOutFloor(world, [](bd::SceneObject& box) { box.addComponent<bd::SphereCollider>(1.0f).setTrigger(true); });
    plane.setActive(false);
    for (auto _ : state) {
        plane.setActive(true);
        physics.step(Floor::dt);
        plane.setActive(false);
    }
}
BENCHMARK(switchTheFloorOnAndOff)->Unit(benchmark::kMicrosecond);

// The pieces of the end-of-level blast in flight, about 2,800 of them, each turning, held in
// the body store. With nobody to judge them, each step first takes the one before's flight.
void stepWithPiecesInFlight(benchmark::State& state) {
    bd::PhysicsWorld physics;
    bd::World world;
    world.provide<bd::PhysicsWorld>(&physics);
    physics.setGravity(glm::vec3(0.0f));  // they keep flying, as far as they go
    bd::SceneObject& box = world.createObject("box");
    const int pieces = static_cast<int>(state.range(0));
    for (int i = 0; i < pieces; ++i) {
        bd::SceneObject& piece = world.createObject("piece", &box);
        piece.transform().setLocalPosition({0.01f * i, 0.0f, 0.0f});
        piece.transform().setLocalScale(glm::vec3(0.3f));
        bd::Rigidbody& body = piece.addComponent<bd::Rigidbody>();
        body.setVelocity({0.5f, 1.0f + 0.001f * i, -0.25f});
        body.setAngularVelocity({1.0f, 0.5f * (i % 7), -2.0f});
    }
    physics.step(Floor::dt);
    for (auto _ : state) physics.step(Floor::dt);
    state.counters["pieces"] = pieces;
    state.counters["per piece"] = benchmark::Counter(
        static_cast<double>(pieces), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(stepWithPiecesInFlight)->Arg(2800)->Unit(benchmark::kMicrosecond);

// The same pieces drawn, in front of a camera that moves every frame as the game's does: a frame
// is the step and the visibility pass, which takes the flight and judges every piece in one walk.
void stepAndJudgePiecesInFlight(benchmark::State& state) {
    bd::Screen screen;
    bd::PhysicsWorld physics;
    bd::VisibilitySystem visibility;
    bd::World world;
    world.provide<bd::Screen>(&screen);
    world.provide<bd::PhysicsWorld>(&physics);
    world.provide<bd::VisibilitySystem>(&visibility);
    physics.setGravity(glm::vec3(0.0f));
    bd::SceneObject& eye = world.createObject("camera");
    eye.addComponent<bd::Camera>();
    bd::SceneObject& box = world.createObject("box");
    box.transform().setPosition({0.0f, 0.0f, 40.0f});
    const int pieces = static_cast<int>(state.range(0));
    for (int i = 0; i < pieces; ++i) {
        bd::SceneObject& piece = world.createObject("piece", &box);
        piece.transform().setLocalPosition({0.01f * (i % 100) - 0.5f, 0.01f * (i / 100) - 0.15f, 0.0f});
        piece.addComponent<bd::MeshRenderer>(bd::Mesh{bd::MeshKind::box, glm::vec3(0.3f)}, nullptr);
        bd::Rigidbody& body = piece.addComponent<bd::Rigidbody>();
        body.setVelocity({0.05f, 0.1f + 0.0001f * i, -0.025f});
        body.setAngularVelocity({1.0f, 0.5f * (i % 7), -2.0f});
    }
    float x = 0.0f;
    for (auto _ : state) {
        x += 0.001f;
        eye.transform().setPosition({x, 0.0f, 0.0f});
        physics.step(Floor::dt);
        visibility.update();
    }
    state.counters["pieces"] = pieces;
    state.counters["per piece"] = benchmark::Counter(
        static_cast<double>(pieces), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(stepAndJudgePiecesInFlight)->Arg(2800)->Unit(benchmark::kMicrosecond);

}  // namespace
