// What the look's touches cost a frame: the real "gameScene" at the start of level 1, drawn on
// an offscreen 540 x 960 GLES 3 context with the touches the look director sets at the height
// of each moment (fed the events the game would raise), against the same frame without them.
// BOXDIVE_BENCH_PICTURES=DIR also writes each moment's frame as a PNG there.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "game/GlobalGameManager.h"
#include "look/lookDirector.h"
#include "offscreen_gpu.h"
#include "platform/app/app.h"
#include "platform/app/engine.h"
#include "platform/app/frame_loop.h"
#include "platform/core/frame_events.h"
#include "platform/render/gles.h"
#include "platform/render/offscreen_context.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "platform/render/screenshot.h"
#include "platform/ui/ui_font.h"
#include "probe/gameEvent.h"
#include "scenes/gameScenes.h"
#include "scenes/sceneNames.h"

namespace {

// Scripted moments are played into the look director over a scene that stands still, and drawing
// the resulting frame is then timed over and over. Each entry of moments() gives a character state
// and, frame by frame, the events to raise. BM_LookMoment runs the engine up to the scene, hands
// the director every scripted frame as a view followed by an event queue, and the touches land in
// the engine's own render settings, which the timed loop passes to the renderer. Neither the game
// nor the director is stepped once timing starts.
constexpr float dt = 1.0f / 60.0f;

using benchgpu::framebuffer;
using benchgpu::Gpu;
using playerState = mainSphere::PlayerState;

// What the probe sees of a frame: the character on the top platform, the camera behind.
probeView seen(playerState s, bool fever, int playerLevel) {
    // Filled in by hand, not taken from the running scene: the director is told of a death or a
    // dive while the engine's character is still at the start of its level.
    probeView view;
    view.player = true;
    view.playerPos = {0.0f, -1.0f, 0.0f};
    view.state = s;
    view.fever = fever;
    view.playerLevel = playerLevel;
    view.camera = true;
    view.cameraPos = {0.0f, 20.0f, -40.0f};
    view.pitch = 30.0f;
    return view;
}

// Sets the kind alone; an event that carries values, such as the end panel's 100 and 100 in
// moments(), has to be written out there.
bd::FrameEvent event(gameEvent kind) { return {.kind = eventKind(kind)}; }

using Frames = std::vector<std::vector<bd::FrameEvent>>;  // each frame's events, in order

struct Moment {
    const char* name;
    playerState characterState;
    bool fever;
    int playerLevel;
    Frames frames;
};

// Appends empty event lists, so the director's time runs on after the events: one frame of events
// and 90 quiet ones make 91 frames, about 1.5 s at 60 a second. quietFrames must not be negative,
// since the cast would turn it into a huge size.
Frames then(Frames first, int quietFrames) {
    first.resize(first.size() + std::size_t(quietFrames));
    return first;
}

// Built once and kept, so the reference BM_LookMoment takes into it stays valid. The position in
// the list is the benchmark's argument.
const std::vector<Moment>& moments() {
    static const std::vector<Moment> all = {
        {"plain", playerState::idle, false, 0, {{}}},
        {"smashStreak", playerState::jumping, false, 0, Frames(8, {event(gameEvent::boxBroken)})},
        {"fever", playerState::jumping, true, 4, then({{}}, 20)},
        {"tntBlast", playerState::died, false, 0, then({{event(gameEvent::tntExploded), event(gameEvent::died)}}, 6)},
        {"deathWait", playerState::died, false, 0, then({{event(gameEvent::tntExploded), event(gameEvent::died)}}, 90)},
        {"endOfLevelBlast", playerState::bonusDiving, false, 0,
         then({{event(gameEvent::eolBoxBroken), event(gameEvent::diveGoal)}}, 15)},
        {"newBestConfetti", playerState::stopped, false, 0,
         then({{{.kind = eventKind(gameEvent::endPanel), .first = 100, .second = 100}}}, 30)},
    };
    return all;
}

bd::FrameEvents queueOf(const std::vector<bd::FrameEvent>& events) {
    bd::FrameEvents queue;
    for (const bd::FrameEvent& e : events) queue.push(e);
    return queue;
}

void BM_LookMoment(benchmark::State& state) {
    Gpu& gpu = Gpu::get();
    // Gpu::get() makes its one attempt on the first call and keeps the error, so without a context
    // every moment is reported as skipped before an engine is built.
    if (!gpu.error.empty()) {
        state.SkipWithError(gpu.error.c_str());
        return;
    }
    const Moment& moment = moments()[std::size_t(state.range(0))];
    state.SetLabel(moment.name);
    // The process id keeps two runs at the same time from sharing a save. The block below ends the
    // engine's life before the file is removed.
    const auto save =
        std::filesystem::temp_directory_path() / ("boxdive-look-bench-" + std::to_string(::getpid()) + ".db");
    {
        bd::EngineConfig config;
        config.saveFile = save;
        config.dataDir = BOXDIVE_SOURCE_DATA_DIR;
        // The same size as the framebuffer, so the interface is laid out for the picture it is
        // drawn into.
        config.screenSize = glm::vec2(framebuffer);
        bd::Engine engine(config);
        bd::FrameLoop loop(engine);
        scenes::registerAll(engine.world());
        bd::bootLaunchScene(engine.world(), scenes::launch);
        // Has to follow the boot, which brings up the manager that instance points to, and come
        // before the first frame, so that the level is set when the frames run.
        GlobalGameManager::instance->currentLevel = 1;
        // One second of game time, untimed, so that loading is not part of the measured frame.
        for (int i = 0; i < 60; ++i) loop.runFrame(dt);

        lookDirector look;
        bd::RenderSettings& settings = engine.renderSettings();
        look.see(seen(moment.characterState, moment.fever, moment.playerLevel));
        look.hear(queueOf({{.kind = eventKind(bd::EngineEvent::sceneLoaded)}}), dt, false, settings);
        // The order of a real frame: first the view, then that frame's events with its dt. An
        // empty list still counts, as it moves the director's time on by 1/60 s.
        for (const std::vector<bd::FrameEvent>& events : moment.frames) {
            look.see(seen(moment.characterState, moment.fever, moment.playerLevel));
            look.hear(queueOf(events), dt, false, settings);
        }
        gpu.context.bind();
        for (auto _ : state) {
            gpu.renderer.beginFrame();
            gpu.renderer.drawScene(engine.visibility(), settings, framebuffer, dt);
            gpu.renderer.drawInterface(engine.world(), engine.gui(), engine.screenSize(), framebuffer);
            // GL calls may return before the drawing is done; waiting here puts the GPU's work
            // inside the measured time.
            glFinish();
        }
        state.counters["drawCalls"] = gpu.renderer.stats().drawCalls;
        state.counters["effects"] = double(settings.effects.size());
        // After the loop, so writing the file is not timed; the framebuffer still holds the last
        // frame drawn.
        if (const char* dir = std::getenv("BOXDIVE_BENCH_PICTURES"))
            bd::writeScreenshot(std::filesystem::path(dir) / ("look-" + std::string(moment.name) + ".png"),
                                framebuffer);
        settings.clearTouches();
    }
    std::filesystem::remove(save);
}
// Both ends are included: 0 to 6 are the seven entries of moments(). A new entry needs a higher
// end here, and an end past the list would index outside it.
BENCHMARK(BM_LookMoment)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

}  // namespace
