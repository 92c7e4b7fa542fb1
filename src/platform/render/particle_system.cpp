#include "platform/render/particle_system.h"

#include "platform/core/world.h"
#include "platform/render/visibility_system.h"

namespace bd {

void ParticleSystem::play() {
    playing_ = true;
    ++playCount_;
}

void ParticleSystem::stop() { playing_ = false; }

// Registered while active, so the renderer finds the effects without walking the scene.
void ParticleSystem::onActivated() {
    static std::uint64_t activations = 0;
    activation_ = ++activations;
    registry_ = world().service<VisibilitySystem>();
    if (registry_) registry_->add(*this);
}

void ParticleSystem::onDeactivated() {
    playing_ = false;
    if (registry_) registry_->remove(*this);
    registry_ = nullptr;
}

}  // namespace bd
