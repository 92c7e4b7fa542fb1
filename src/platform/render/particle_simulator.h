#pragma once
// The visible side of the particle effects: what each played effect has emitted, moved and
// faded. It draws its randomness from its own generator and writes nothing the game reads,
// so a run plays the same with or without a window.
#include <cstdint>
#include <random>
#include <unordered_map>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace bd {

class ParticleSystem;

// One camera-facing square: world centre and size, then colour.
struct ParticleBillboard {
    glm::vec4 centerSize;
    glm::vec4 color;
};

class ParticleSimulator {
public:
    static constexpr std::size_t maxPerEffect = 2000;

    explicit ParticleSimulator(std::uint32_t seed = 0x9e3779b9u) : random_(seed) {}

    // Emits for effects that were played or keep playing, ages and moves every particle, and
    // forgets effects that are no longer in `effects` (their objects went inactive).
    void update(const std::vector<ParticleSystem*>& effects, float deltaTime);
    const std::vector<ParticleBillboard>& billboards() const { return billboards_; }
    std::size_t liveCount() const { return billboards_.size(); }

private:
    struct Particle {
        glm::vec3 position;
        glm::vec3 velocity;
        float age;
    };
    struct Emitter {
        const ParticleSystem* effect = nullptr;
        std::uint64_t activation = 0;
        int playsSeen = 0;
        float owed = 0.0f;  // fraction of a particle the emission rate has built up
        std::uint64_t lastSeen = 0;
        std::vector<Particle> particles;
    };

    Emitter& emitterFor(const ParticleSystem& effect);
    void emit(Emitter& emitter, int count);
    float uniform(float low, float high);

    std::minstd_rand random_;
    std::vector<Emitter> emitters_;
    using Index = std::unordered_map<const ParticleSystem*, std::size_t>;
    Index index_;
    // Effects come and go with the pooled platforms: their map entries and particle storage
    // are kept for the next ones rather than freed.
    std::vector<Index::node_type> spareEntries_;
    std::vector<std::vector<Particle>> spareParticles_;
    std::vector<ParticleBillboard> billboards_;
    std::uint64_t frame_ = 0;
};

}  // namespace bd
