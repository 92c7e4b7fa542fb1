#include "platform/render/particle_system.h"

namespace bd {

void ParticleSystem::play() {
    playing_ = true;
    ++playCount_;
}

void ParticleSystem::stop() { playing_ = false; }

}  // namespace bd
