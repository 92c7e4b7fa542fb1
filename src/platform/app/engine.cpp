/*
 * Builds the services of one run and hands the world pointers to them, while the engine keeps the
 * ownership. The world is made first because the log's sink and several services take its event
 * queue. It is also the first member, which default destruction would drop last, so the destructor
 * resets it by hand.
 */
#include "platform/app/engine.h"

#include "platform/core/log.h"

namespace bd {

Engine::Engine(const EngineConfig& config) : world_(std::make_unique<World>(config.seed)) {
    screen_.size = config.screenSize;
    Log::setSink(&world_->events());
    FrameEvents* events = &world_->events();
    settings_ = std::make_unique<SettingsStore>(
        config.saveFile.empty() ? SettingsStore::defaultFile() : config.saveFile, events);
    analytics_ = std::make_unique<Analytics>(*settings_, events);
    haptics_ = std::make_unique<Haptics>(events);
    data_ = std::make_unique<DataFolder>(config.dataDir.empty() ? DataFolder::defaultRoot() : config.dataDir);
    world_->provide<Screen>(&screen_);
    world_->provide<VisibilitySystem>(&visibility_);
    world_->provide<RenderSettings>(&renderSettings_);
    world_->provide<Input>(&input_);
    world_->provide<PhysicsWorld>(&physics_);
    world_->provide<ImmediateGui>(&gui_);
    world_->provide<SettingsStore>(settings_.get());
    world_->provide<Analytics>(analytics_.get());
    world_->provide<Haptics>(haptics_.get());
    world_->provide<Audio>(&audio_);
    world_->provide<DataFolder>(data_.get());
}

Engine::~Engine() {
    // Objects go first: their destroyed hooks may still use the services.
    world_.reset();
    // The sink was the world's own event queue, so logging must let go of it now.
    Log::setSink(nullptr);
    settings_->close();
}

}  // namespace bd
