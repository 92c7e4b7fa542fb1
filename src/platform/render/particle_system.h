#pragma once
// A particle effect: played and stopped by the game, with the emission rate, start speed and
// shape radius it sets. The look (colours, sizes, lifetime, bursts) is authoring data.
#include <cstddef>
#include <cstdint>

#include <glm/vec4.hpp>

#include "platform/core/component.h"

namespace bd {

struct ParticleLook {
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
    float startSize = 0.3f;
    float lifetime = 1.0f;
    int burst = 0;        // particles emitted at once on play
    bool looping = true;  // keeps emitting at the emission rate while playing
    float gravity = 0.0f;
};

class VisibilitySystem;

class ParticleSystem : public Component {
public:
    ParticleLook look;

    void play();
    void stop();
    bool isPlaying() const { return playing_; }
    int playCount() const { return playCount_; }

    float emissionRate() const { return emissionRate_; }
    void setEmissionRate(float perSecond) { emissionRate_ = perSecond < 0.0f ? 0.0f : perSecond; }
    float startSpeed() const { return startSpeed_; }
    void setStartSpeed(float speed) { startSpeed_ = speed; }
    float shapeRadius() const { return shapeRadius_; }
    void setShapeRadius(float radius) { shapeRadius_ = radius < 0.0f ? 0.0f : radius; }
    // Different for every activation of every effect: tells a drawer that an effect at a known
    // address is a fresh one.
    std::uint64_t activation() const { return activation_; }

protected:
    void onActivated() override;
    void onDeactivated() override;

private:
    friend class VisibilitySystem;

    VisibilitySystem* registry_ = nullptr;
    std::size_t registryIndex_ = 0;  // its place in the registry's list
    std::uint64_t activation_ = 0;
    bool playing_ = false;
    int playCount_ = 0;
    float emissionRate_ = 10.0f;
    float startSpeed_ = 5.0f;
    float shapeRadius_ = 1.0f;
};

}  // namespace bd
