#pragma once
// The engine's facilities for one run: the world and everything it is provided with.
#include <cstdint>
#include <filesystem>
#include <memory>

#include <glm/vec2.hpp>

#include "platform/audio/audio.h"
#include "platform/core/screen.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/render/render_settings.h"
#include "platform/render/visibility_system.h"
#include "platform/services/analytics.h"
#include "platform/services/data_folder.h"
#include "platform/services/haptics.h"
#include "platform/services/settings_store.h"
#include "platform/ui/immediate_gui.h"
#include "platform/ui/pointer_router.h"

namespace bd {

struct EngineConfig {
    std::filesystem::path saveFile;  // empty: the default place
    std::filesystem::path dataDir;   // empty: the default shipped folder
    std::uint64_t seed = 1;
    glm::vec2 screenSize{1080.0f, 1920.0f};
};

class Engine {
public:
    explicit Engine(const EngineConfig& config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    World& world() { return *world_; }
    Input& input() { return input_; }
    PhysicsWorld& physics() { return physics_; }
    ImmediateGui& gui() { return gui_; }
    PointerRouter& pointer() { return pointer_; }
    VisibilitySystem& visibility() { return visibility_; }
    RenderSettings& renderSettings() { return renderSettings_; }
    SettingsStore& settings() { return *settings_; }
    Analytics& analytics() { return *analytics_; }
    Haptics& haptics() { return *haptics_; }
    Audio& audio() { return audio_; }
    DataFolder& data() { return *data_; }
    glm::vec2 screenSize() const { return screen_.size; }
    // A window that changed size; canvases are told separately (setScreenSizeOfCanvases).
    void setScreenSize(glm::vec2 size) { screen_.size = size; }
    // The notch's and home bar's strips (left, bottom, right, top); canvases are told separately.
    void setSafeInsets(glm::vec4 insets) { screen_.safeInsets = insets; }

private:
    std::unique_ptr<World> world_;
    Input input_;
    PhysicsWorld physics_;
    ImmediateGui gui_;
    PointerRouter pointer_;
    std::unique_ptr<SettingsStore> settings_;
    std::unique_ptr<Analytics> analytics_;
    std::unique_ptr<Haptics> haptics_;
    std::unique_ptr<DataFolder> data_;
    Screen screen_;
    VisibilitySystem visibility_;
    Audio audio_;
    RenderSettings renderSettings_;
};

}  // namespace bd
