// The end-of-level blast as contact work alone: the shapes and their motion are computed here,
// so the physics world only finds contacts. 40 x 40 unit boxes; a trigger sphere grows from the middle to radius 30
// (the growth routine's law); every box it reaches breaks into three pieces that fly away and fall.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"

namespace {

constexpr float dt = 1.0f / 60.0f;
constexpr int steps = 150;  // 2.5 s: the sphere passes 30 within it
constexpr int side = 40;
constexpr int piecesPerBox = 3;
constexpr float pieceSize = 0.45f;

struct Blast {
    struct Piece {
        glm::vec3 start, velocity;
        float bornAt;
    };
    std::vector<glm::vec3> boxes;
    std::vector<bool> broken;
    std::vector<Piece> pieces;
    float radius = 0.2f;

    Blast() {
        for (int i = 0; i < side; ++i)
            for (int j = 0; j < side; ++j) boxes.push_back({i - side / 2 + 0.5f, -0.5f, j - side / 2 + 0.5f});
        broken.assign(boxes.size(), false);
    }

    // The sphere's radius after `t` seconds: r += (33 - r) * 0.14 every 0.04 s, stopping at 30.
    static float radiusAt(float t) {
        float r = 0.2f;
        for (int k = 0; k < static_cast<int>(t / 0.04f) && r < 30.0f; ++k) r += (33.0f - r) * 0.14f;
        return r;
    }

    static glm::vec3 pieceAt(const Piece& p, float t) {
        const float age = t - p.bornAt;
        return p.start + p.velocity * age + glm::vec3(0.0f, -4.9f * age * age, 0.0f);
    }

    // Boxes the sphere now reaches; each gives three new pieces.
    template <class OnBreak>
    void advance(float t, OnBreak onBreak) {
        radius = radiusAt(t);
        for (std::size_t b = 0; b < boxes.size(); ++b) {
            if (broken[b] || glm::length(boxes[b]) > radius + 0.5f) continue;
            broken[b] = true;
            const glm::vec3 out = glm::normalize(boxes[b] + glm::vec3(0.001f, 0.0f, 0.0f));
            for (int k = 0; k < piecesPerBox; ++k)
                pieces.push_back(
                    {boxes[b] + glm::vec3(0.0f, 0.3f * k, 0.0f), out * (6.0f + k) + glm::vec3(0, 5.0f + k, 0), t});
            onBreak(b);
        }
    }
};

// The slowest single contact search of a run, in milliseconds: what the worst frame pays.
class WorstStep {
public:
    template <class F>
    void time(F&& search) {
        const auto start = std::chrono::steady_clock::now();
        search();
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        worst_ = std::max(worst_, took.count());
    }
    double worst() const { return worst_; }

private:
    double worst_ = 0.0;
};

void blastContacts(benchmark::State& state) {
    std::size_t contacts = 0;
    WorstStep worst;
    for (auto _ : state) {
        state.PauseTiming();
        auto physics = std::make_unique<bd::PhysicsWorld>();
        auto world = std::make_unique<bd::World>();
        world->provide<bd::PhysicsWorld>(physics.get());
        Blast blast;
        std::vector<bd::BoxCollider*> boxes;
        for (const glm::vec3& p : blast.boxes) {
            bd::SceneObject& box = world->createObject("eolBox");
            box.transform().setPosition(p);
            boxes.push_back(&box.addComponent<bd::BoxCollider>());
        }
        bd::SceneObject& sphereObject = world->createObject("destructionSphere");
        sphereObject.addComponent<bd::Rigidbody>().setKinematic(true);
        auto& sphere = sphereObject.addComponent<bd::SphereCollider>(blast.radius);
        sphere.setTrigger(true);
        std::vector<bd::SceneObject*> pieces;
        physics->step(dt);
        state.ResumeTiming();

        for (int s = 1; s <= steps; ++s) {
            const float t = s * dt;
            blast.advance(t, [&](std::size_t b) {
                boxes[b]->setEnabled(false);
                for (int k = 0; k < piecesPerBox; ++k) {
                    bd::SceneObject& piece = world->createObject("piece");
                    piece.addComponent<bd::Rigidbody>().setKinematic(true);
                    piece.addComponent<bd::BoxCollider>(glm::vec3(pieceSize));
                    pieces.push_back(&piece);
                }
            });
            sphere.setRadius(blast.radius);
            for (std::size_t k = 0; k < pieces.size(); ++k)
                pieces[k]->transform().setPosition(Blast::pieceAt(blast.pieces[k], t));
            worst.time([&] { physics->step(dt); });
        }
        contacts += pieces.size();

        state.PauseTiming();
        world.reset();
        physics.reset();
        state.ResumeTiming();
    }
    state.counters["pieces"] = static_cast<double>(contacts) / static_cast<double>(state.iterations());
    state.counters["worstStepMs"] = worst.worst();
}
BENCHMARK(blastContacts)->Unit(benchmark::kMillisecond);

}  // namespace
