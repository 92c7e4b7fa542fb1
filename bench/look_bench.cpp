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

#include <nlohmann/json.hpp>

#include "game/GlobalGameManager.h"
#include "look/lookDirector.h"
#include "offscreen_gpu.h"
#include "platform/app/app.h"
#include "platform/app/engine.h"
#include "platform/app/frame_loop.h"
#include "platform/render/gles.h"
#include "platform/render/offscreen_context.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "platform/render/screenshot.h"
#include "platform/ui/ui_font.h"
#include "scenes/gameScenes.h"
#include "scenes/sceneNames.h"

namespace {

using Json = nlohmann::ordered_json;
constexpr float dt = 1.0f / 60.0f;

using benchgpu::framebuffer;
using benchgpu::Gpu;

// A frame's line as the probe writes it: the character on the top platform, the camera behind.
Json line(const char* state, bool fever, int playerLevel) {
    // In nlohmann::json, a braced list of pairs that each start with a string becomes an object,
    // while a list of plain numbers such as pos stays an array. Adding a key means adding one more
    // such pair.
    return Json{
        {"player", {{"state", state}, {"pos", {0.0, -1.0, 0.0}}, {"fever", fever}, {"playerLevel", playerLevel}}},
        {"camera", {{"pos", {0.0, 20.0, -40.0}}, {"pitch", 30.0}, {"yaw", 0.0}}}};
}

// The double braces matter: with a single pair of them the result would be the two-element array
// of "type" and its value, not an object.
Json event(const char* type) { return Json{{"type", type}}; }

// The state, fever flag and player level hold for the whole moment; only the events change from
// frame to frame. The name is both the benchmark's label and part of the picture's file name.
struct Moment {
    const char* name;
    const char* state;
    bool fever;
    int playerLevel;
    std::vector<std::vector<Json>> frames;  // each frame's events, in order
};

// Each added frame is an empty event list, so time passes with nothing new to hear. One frame with
// 6 quiet ones gives 7 in all. quietFrames must not be negative, since it is converted to an
// unsigned size.
std::vector<std::vector<Json>> then(std::vector<std::vector<Json>> first, int quietFrames) {
    first.resize(first.size() + std::size_t(quietFrames));
    return first;
}

// A moment's place in this list is the benchmark's argument, so the list and the range given to
// DenseRange have to change together.
const std::vector<Moment>& moments() {
    static const std::vector<Moment> all = {
        {"plain", "idle", false, 0, {{}}},
        {"smashStreak", "jumping", false, 0, std::vector<std::vector<Json>>(8, {event("box_broken")})},
        {"fever", "jumping", true, 4, then({{}}, 20)},
        {"tntBlast", "died", false, 0, then({{event("tnt_exploded"), event("died")}}, 6)},
        {"deathWait", "died", false, 0, then({{event("tnt_exploded"), event("died")}}, 90)},
        {"endOfLevelBlast", "bonusDiving", false, 0, then({{event("eol_box_broken"), event("dive_goal")}}, 15)},
        {"newBestConfetti", "stopped", false, 0,
         then({{Json{{"type", "end_panel"}, {"score", 100}, {"best", 100}, {"button", "nextLevelBtn"}}}}, 30)},
    };
    return all;
}

void BM_LookMoment(benchmark::State& state) {
    Gpu& gpu = Gpu::get();
    // The Gpu is made once per process, so if it failed, the run of each moment ends here, before
    // an engine is built.
    if (!gpu.error.empty()) {
        state.SkipWithError(gpu.error.c_str());
        return;
    }
    const Moment& moment = moments()[std::size_t(state.range(0))];
    state.SetLabel(moment.name);
    // The process id keeps two benchmark processes running at once from sharing a save.
    const auto save =
        std::filesystem::temp_directory_path() / ("boxdive-look-bench-" + std::to_string(::getpid()) + ".db");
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
        // The level is chosen before the first of these frames, which builds the game scene.
        // Together they make one second of game time.
        for (int i = 0; i < 60; ++i) loop.runFrame(dt);

        lookDirector look;
        bd::RenderSettings& settings = engine.renderSettings();
        look.see(line(moment.state, moment.fever, moment.playerLevel));
        look.hear({event("scene_loaded")}, dt, false, settings);
        // Replays the moment at the game's frame step, state first and then that frame's events.
        // deathWait takes 91 passes, about 1.5 s.
        for (const std::vector<Json>& events : moment.frames) {
            look.see(line(moment.state, moment.fever, moment.playerLevel));
            look.hear(events, dt, false, settings);
        }
        gpu.context.bind();
        // No game frame runs and the look hears nothing in here, so the moment stays at the point
        // the replay reached.
        for (auto _ : state) {
            gpu.renderer.beginFrame();
            gpu.renderer.drawScene(engine.visibility(), settings, framebuffer, dt);
            gpu.renderer.drawInterface(engine.world(), engine.gui(), engine.screenSize(), framebuffer);
            // GL may return from draw calls before the work is done. Waiting here puts the drawing
            // itself in the measured time, not just the handing over of commands.
            glFinish();
        }
        state.counters["drawCalls"] = gpu.renderer.stats().drawCalls;
        state.counters["effects"] = double(settings.effects.size());
        if (const char* dir = std::getenv("BOXDIVE_BENCH_PICTURES"))
            bd::writeScreenshot(std::filesystem::path(dir) / ("look-" + std::string(moment.name) + ".png"),
                                framebuffer);
        settings.clearTouches();
    }
    // The engine's block has closed, so the engine is destroyed before its save is removed.
    std::filesystem::remove(save);
}
// Both ends are included, which gives seven runs. Index 0 is the plain frame the others are
// compared with. The index into the list is unchecked, so the upper end must not pass its last
// entry.
BENCHMARK(BM_LookMoment)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

}  // namespace
