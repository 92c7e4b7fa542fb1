// Frame time and draw calls of the renderer on an offscreen 540 x 960 GLES 3 context: the real
// "gameScene" at the start of a level, and an end-of-level blast (1600 boxes on the floor and
// three pieces of each flying). A frame is the scene, the interface and a finish, so the time
// includes the drawing itself. BOXDIVE_BENCH_PICTURES=DIR also writes each case's last frame
// as a PNG there. The batching case times the renderer's own pass over the renderers alone;
// the visibility cases time the frame's visibility pass on its own, no GPU needed: level 12's
// scene at rest, the same with the camera going down the tower, and the blast.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "game/GlobalGameManager.h"
#include "offscreen_gpu.h"
#include "platform/app/app.h"
#include "platform/app/engine.h"
#include "platform/app/frame_loop.h"
#include "platform/core/screen.h"
#include "platform/render/camera.h"
#include "platform/render/gles.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/offscreen_context.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "platform/render/scene_batcher.h"
#include "platform/render/screenshot.h"
#include "platform/render/visibility_system.h"
#include "platform/ui/immediate_gui.h"
#include "platform/ui/ui_font.h"
#include "scenes/gameScenes.h"
#include "scenes/sceneNames.h"

namespace {

constexpr float dt = 1.0f / 60.0f;

using benchgpu::framebuffer;
using benchgpu::Gpu;

void picture(const std::string& name) {
    if (const char* dir = std::getenv("BOXDIVE_BENCH_PICTURES"))
        if (std::string error = bd::writeScreenshot(std::filesystem::path(dir) / (name + ".png"), framebuffer);
            !error.empty())
            std::fprintf(stderr, "%s\n", error.c_str());
}

void report(benchmark::State& state, const bd::RenderStats& stats) {
    state.counters["drawCalls"] = stats.drawCalls;
    state.counters["instances"] = stats.instances;
    state.counters["particles"] = stats.particles;
}

void BM_GameSceneAtTheStartOfALevel(benchmark::State& state) {
    Gpu& gpu = Gpu::get();
    if (!gpu.error.empty()) {
        state.SkipWithError(gpu.error.c_str());
        return;
    }
    const auto save =
        std::filesystem::temp_directory_path() / ("boxdive-render-bench-" + std::to_string(::getpid()) + ".db");
    {
        bd::EngineConfig config;
        config.saveFile = save;
        config.dataDir = BOXDIVE_SOURCE_DATA_DIR;
        config.screenSize = glm::vec2(framebuffer);
        bd::Engine engine(config);
        bd::FrameLoop loop(engine);
        scenes::registerAll(engine.world());
        bd::bootLaunchScene(engine.world(), scenes::launch);
        GlobalGameManager::instance->currentLevel = 1;
        for (int i = 0; i < 60; ++i) loop.runFrame(dt);

        for (auto _ : state) {
            gpu.renderer.beginFrame();
            gpu.renderer.drawScene(engine.visibility(), engine.renderSettings(), framebuffer, dt);
            gpu.renderer.drawInterface(engine.world(), engine.gui(), engine.screenSize(), framebuffer);
            glFinish();
        }
        report(state, gpu.renderer.stats());
        picture("gameScene");
    }
    std::filesystem::remove(save);
}
BENCHMARK(BM_GameSceneAtTheStartOfALevel)->Unit(benchmark::kMillisecond);

// The floor of boxes seen from above as the blast goes through it: every tile still lying and
// three pieces of each tumbling up and out.
class Blast {
public:
    Blast() {
        world.provide<bd::Screen>(&screen);
        world.provide<bd::VisibilitySystem>(&visibility);
        world.provide<bd::ImmediateGui>(&gui);
        screen.size = glm::vec2(framebuffer);
        settings.skybox = bd::makeMaterial("sky", {0.62f, 0.80f, 0.95f, 1.0f});
        bd::SceneObject& eye = world.createObject("camera");
        eye.transform().setPosition({0.0f, 70.0f, -60.0f});
        eye.transform().setRotation(bd::rotationFromEuler(45.0f, 0.0f));
        eye.addComponent<bd::Camera>();

        const bd::MaterialRef tile = bd::makeMaterial("tile", {0.96f, 0.94f, 0.90f, 1.0f});
        std::vector<bd::MaterialRef> palette;
        for (int i = 0; i < 10; ++i)
            palette.push_back(bd::makeMaterial("c", {0.1f * float(i), 0.6f, 0.9f - 0.08f * float(i), 1.0f}));
        std::mt19937 random(5);
        std::uniform_real_distribution<float> spread(-1.0f, 1.0f);
        for (int i = 0; i < 40; ++i)
            for (int k = 0; k < 40; ++k) {
                const glm::vec3 at{2.0f * float(i) - 40.0f, 0.0f, 2.0f * float(k) - 40.0f};
                bd::SceneObject& box = world.createObject("box");
                box.transform().setPosition(at);
                box.addComponent<bd::MeshRenderer>(bd::Mesh{bd::MeshKind::box, {2, 1, 2}, {1, -0.5f, 1}}, tile);
                for (int p = 0; p < 3; ++p) {
                    bd::SceneObject& piece = world.createObject("piece");
                    piece.transform().setPosition(at +
                                                  glm::vec3(spread(random), 1.0f + spread(random), spread(random)));
                    piece.addComponent<bd::MeshRenderer>(bd::Mesh{bd::MeshKind::box, {0.7f, 1.0f, 2.0f}},
                                                         palette[std::size_t(i + k + p) % palette.size()]);
                    const glm::vec3 velocity{spread(random) * 8.0f, 10.0f + 6.0f * spread(random),
                                             spread(random) * 8.0f};
                    pieces.push_back(
                        {&piece.transform(), piece.transform().position(), velocity, velocity,
                         glm::normalize(glm::vec3(spread(random), spread(random), spread(random)) + 0.01f)});
                }
            }
        bd::SceneObject& sphere = world.createObject("destructionSphere");
        sphere.transform().setLocalScale(glm::vec3(30.0f));
        sphere.addComponent<bd::MeshRenderer>(bd::Mesh{bd::MeshKind::sphere, glm::vec3(1.0f)},
                                              bd::makeMaterial("destruction", {1.0f, 0.75f, 0.35f, 0.35f}, true));
    }

    // The first second of the blast, over and over.
    void fly() {
        move();
        visibility.update();  // as in a frame, before the drawing
    }
    void move() {
        const bool again = ++frame % 60 == 0;
        for (Piece& p : pieces) {
            if (again) {
                p.transform->setPosition(p.start);
                p.velocity = p.startVelocity;
            }
            p.velocity.y -= 9.81f * dt;
            p.transform->setPosition(p.transform->position() + p.velocity * dt);
            p.transform->setRotation(glm::angleAxis(0.1f, p.spin) * p.transform->rotation());
        }
    }

    struct Piece {
        bd::Transform* transform;
        glm::vec3 start;
        glm::vec3 startVelocity;
        glm::vec3 velocity;
        glm::vec3 spin;
    };
    bd::Screen screen;
    bd::VisibilitySystem visibility;
    bd::ImmediateGui gui;
    bd::RenderSettings settings;
    bd::World world;
    std::vector<Piece> pieces;
    int frame = 0;
};

void BM_EndOfLevelBlast(benchmark::State& state) {
    Gpu& gpu = Gpu::get();
    if (!gpu.error.empty()) {
        state.SkipWithError(gpu.error.c_str());
        return;
    }
    auto blast = std::make_unique<Blast>();
    for (auto _ : state) {
        state.PauseTiming();
        blast->fly();
        state.ResumeTiming();
        gpu.renderer.beginFrame();
        gpu.renderer.drawScene(blast->visibility, blast->settings, framebuffer, dt);
        gpu.renderer.drawInterface(blast->world, blast->gui, blast->screen.size, framebuffer);
        glFinish();
    }
    report(state, gpu.renderer.stats());
    picture("endOfLevelBlast");
}
BENCHMARK(BM_EndOfLevelBlast)->Unit(benchmark::kMillisecond);

// The renderer's own CPU share of the blast: the one pass that culls and batches the moving
// renderers, without the driver.
void BM_EndOfLevelBlastBatching(benchmark::State& state) {
    auto blast = std::make_unique<Blast>();
    bd::SceneBatcher batcher;
    const bd::Camera* camera = blast->visibility.cameras().front();
    for (auto _ : state) {
        state.PauseTiming();
        blast->fly();
        state.ResumeTiming();
        batcher.collect(blast->visibility, camera->frustum(), camera->viewMatrix());
        benchmark::DoNotOptimize(batcher.instanceCount());
    }
    state.counters["instances"] = batcher.instanceCount();
}
BENCHMARK(BM_EndOfLevelBlastBatching)->Unit(benchmark::kMillisecond);

// Level 12's "gameScene" after its first second, for the visibility pass alone.
class Level12 {
public:
    Level12() {
        config_.saveFile = save_;
        config_.dataDir = BOXDIVE_SOURCE_DATA_DIR;
        config_.screenSize = glm::vec2(1080.0f, 1920.0f);
        engine = std::make_unique<bd::Engine>(config_);
        loop_ = std::make_unique<bd::FrameLoop>(*engine);
        scenes::registerAll(engine->world());
        bd::bootLaunchScene(engine->world(), scenes::launch);
        GlobalGameManager::instance->currentLevel = 12;
        for (int i = 0; i < 60; ++i) loop_->runFrame(dt);
        camera = engine->visibility().cameras().front();
    }
    ~Level12() {
        loop_.reset();
        engine.reset();
        std::filesystem::remove(save_);
    }

    std::unique_ptr<bd::Engine> engine;
    bd::Camera* camera = nullptr;

private:
    std::filesystem::path save_ =
        std::filesystem::temp_directory_path() / ("boxdive-render-bench-12-" + std::to_string(::getpid()) + ".db");
    bd::EngineConfig config_;
    std::unique_ptr<bd::FrameLoop> loop_;
};

void BM_VisibilityAtRest(benchmark::State& state) {
    Level12 level;
    bd::VisibilitySystem& visibility = level.engine->visibility();
    for (auto _ : state) visibility.update();
    state.counters["renderers"] = double(visibility.rendererCount());
}
BENCHMARK(BM_VisibilityAtRest)->Unit(benchmark::kMicrosecond);

// The camera goes down the tower a little every frame and starts again every two seconds.
void BM_VisibilityWithTheCameraFalling(benchmark::State& state) {
    Level12 level;
    bd::VisibilitySystem& visibility = level.engine->visibility();
    bd::Transform& eye = level.camera->transform();
    const glm::vec3 start = eye.position();
    int frame = 0;
    for (auto _ : state) {
        eye.setPosition(start - glm::vec3(0.0f, 0.25f * float(frame++ % 120), 0.0f));
        visibility.update();
    }
    state.counters["renderers"] = double(visibility.rendererCount());
}
BENCHMARK(BM_VisibilityWithTheCameraFalling)->Unit(benchmark::kMicrosecond);

void BM_VisibilityOfTheBlast(benchmark::State& state) {
    auto blast = std::make_unique<Blast>();
    for (auto _ : state) {
        state.PauseTiming();
        blast->move();
        state.ResumeTiming();
        blast->visibility.update();
    }
    state.counters["renderers"] = double(blast->visibility.rendererCount());
}
BENCHMARK(BM_VisibilityOfTheBlast)->Unit(benchmark::kMicrosecond);

}  // namespace
