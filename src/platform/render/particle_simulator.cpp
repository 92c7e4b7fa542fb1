/*
 * Steps the particles of each listed effect and turns the survivors into billboards. update()
 * makes two passes: the first finds or makes an emitter per effect, stamps it with the frame
 * number and emits; the second drops emitters with an older stamp, then ages and moves the rest.
 * index_ maps an effect's address to its place in emitters_, so both must change together.
 */
#include "platform/render/particle_simulator.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/core/transform.h"
#include "platform/render/particle_system.h"

namespace bd {

// Subtracting the generator's minimum makes the fraction run from 0 to 1, both ends included.
float ParticleSimulator::uniform(float low, float high) {
    return low + (high - low) * (float(random_() - random_.min()) / float(random_.max() - random_.min()));
}

// The reference holds only until emitters_ next grows or shrinks, so update() fetches it anew for
// each effect.
ParticleSimulator::Emitter& ParticleSimulator::emitterFor(const ParticleSystem& effect) {
    if (auto it = index_.find(&effect); it != index_.end()) return emitters_[it->second];
    if (spareEntries_.empty()) {
        index_.emplace(&effect, emitters_.size());
    } else {
        Index::node_type entry = std::move(spareEntries_.back());
        spareEntries_.pop_back();
        // An extracted map node lets its key be changed, so the entry goes back in under the new
        // address without an allocation.
        entry.key() = &effect;
        entry.mapped() = emitters_.size();
        index_.insert(std::move(entry));
    }
    Emitter& e = emitters_.emplace_back();
    e.effect = &effect;
    if (!spareParticles_.empty()) {
        e.particles = std::move(spareParticles_.back());
        spareParticles_.pop_back();
    }
    return e;
}

void ParticleSimulator::emit(Emitter& emitter, int count) {
    const ParticleSystem& effect = *emitter.effect;
    const glm::vec3 origin = effect.transform().position();
    // Particles over the cap are dropped, not postponed: with 1990 alive, a burst of 50 adds 10.
    count = std::min<int>(count, static_cast<int>(maxPerEffect - emitter.particles.size()));
    for (int i = 0; i < count; ++i) {
        // A point in the shape's ball, flying out from its centre.
        glm::vec3 d;
        // Points of the cube outside the unit ball are drawn again, which keeps the spread even.
        // The lower bound keeps normalize() away from a zero vector.
        do d = {uniform(-1, 1), uniform(-1, 1), uniform(-1, 1)};
        while (glm::dot(d, d) > 1.0f || glm::dot(d, d) < 1e-6f);
        const glm::vec3 direction = glm::normalize(d);
        emitter.particles.push_back(
            {origin + d * effect.shapeRadius(), direction * effect.startSpeed() * uniform(0.6f, 1.0f), 0.0f});
    }
}

void ParticleSimulator::update(const std::vector<ParticleSystem*>& effects, float deltaTime) {
    ++frame_;
    const float dt = std::max(deltaTime, 0.0f);
    for (const ParticleSystem* effect : effects) {
        Emitter& e = emitterFor(*effect);
        e.lastSeen = frame_;
        // A new emitter holds activation 0 while onActivated() counts from 1, so it always takes
        // this branch.
        if (e.activation != effect->activation()) {
            // New here, or gone and back since the last frame (perhaps a new effect where an
            // old one was): starts empty; plays before it was first seen are not replayed.
            e.activation = effect->activation();
            e.particles.clear();
            e.owed = 0.0f;
            // A play still running counts as unseen: with playCount 3, playsSeen becomes 2 and the
            // burst below fires once. If stopped, it becomes 3 and nothing fires.
            e.playsSeen = effect->playCount() - (effect->isPlaying() ? 1 : 0);
        }
        const ParticleLook& look = effect->look;
        if (effect->playCount() != e.playsSeen) {
            e.playsSeen = effect->playCount();
            emit(e, look.burst);
        }
        if (effect->isPlaying() && look.looping) {
            // At 10 per second and a dt of 0.016, 0.16 is owed per frame; the seventh reaches
            // 1.12, emits one and keeps 0.12.
            e.owed += effect->emissionRate() * dt;
            const int whole = static_cast<int>(e.owed);
            e.owed -= float(whole);
            emit(e, whole);
        }
    }

    billboards_.clear();
    for (std::size_t i = 0; i < emitters_.size();) {
        Emitter& e = emitters_[i];
        // The effect's pointer serves only as a key here, so the object need not exist any more.
        if (e.lastSeen != frame_) {
            // Gone inactive: its particles go with it.
            spareEntries_.push_back(index_.extract(e.effect));
            e.particles.clear();
            spareParticles_.push_back(std::move(e.particles));
            // The last emitter fills the gap and its index is corrected. When the gap is the last
            // place, this must be skipped, or index_ would regain the entry just extracted. i
            // stays put so that the moved emitter is processed too.
            if (i + 1 != emitters_.size()) {
                e = std::move(emitters_.back());
                index_[e.effect] = i;
            }
            emitters_.pop_back();
            continue;
        }
        const ParticleLook& look = e.effect->look;
        // The floor keeps the division by lifetime below defined when the look says zero.
        const float lifetime = std::max(look.lifetime, 1e-3f);
        const glm::vec3 fall{0.0f, -look.gravity * dt, 0.0f};
        // Particles emitted this frame are also aged and moved by a full dt. Survivors are younger
        // than lifetime, so t below stays under 1.
        std::erase_if(e.particles, [&](Particle& p) {
            p.age += dt;
            p.velocity += fall;
            p.position += p.velocity * dt;
            return p.age >= lifetime;
        });
        for (const Particle& p : e.particles) {
            const float t = p.age / lifetime;
            const float size = look.startSize * (1.0f - 0.5f * t);
            billboards_.push_back({glm::vec4(p.position, size), glm::mix(look.startColor, look.endColor, t)});
        }
        ++i;
    }
}

}  // namespace bd
