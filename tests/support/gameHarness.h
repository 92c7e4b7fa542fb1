#pragma once
// The real game on a headless engine with a temporary save file: scenes registered, the
// launch scene booted, frames run at a fixed 1/60 s.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/GlobalGameManager.h"
#include "platform/app/app.h"
#include "platform/app/engine.h"
#include "platform/app/frame_loop.h"
#include "scenes/gameScenes.h"
#include "scenes/sceneNames.h"
#include "support/tracedEvents.h"

class gameHarness {
public:
    explicit gameHarness(const std::filesystem::path& saveFile, const std::filesystem::path& dataDir = {}) {
        bd::EngineConfig config;
        config.saveFile = saveFile;
        config.dataDir = dataDir.empty() ? std::filesystem::path(BOXDIVE_TEST_DATA_DIR) : dataDir;
        engine = std::make_unique<bd::Engine>(config);
        loop = std::make_unique<bd::FrameLoop>(*engine);
        scenes::registerAll(engine->world());
    }

    // Brings up the launch scene; `beforeFirstFrame` may change the manager (like --level).
    void boot() { bd::bootLaunchScene(world(), scenes::launch); }

    // Runs frames, keeping every event they recorded, as the trace writes them.
    void run(int frames) {
        for (int i = 0; i < frames; ++i) {
            loop->runFrame(1.0f / 60.0f);
            for (auto& e : takeTracedEvents(world())) events.push_back(std::move(e));
        }
    }

    std::vector<nlohmann::ordered_json> eventsOfType(const std::string& type) const {
        std::vector<nlohmann::ordered_json> out;
        for (const auto& e : events)
            if (e.value("type", "") == type) out.push_back(e);
        return out;
    }

    bd::World& world() { return engine->world(); }
    GlobalGameManager& manager() { return *GlobalGameManager::instance; }

    std::unique_ptr<bd::Engine> engine;
    std::unique_ptr<bd::FrameLoop> loop;
    std::vector<nlohmann::ordered_json> events;
};
