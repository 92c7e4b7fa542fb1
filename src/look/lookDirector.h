#pragma once
// The game's look, as an observer: it reads what the probe saw of each frame and the frame's
// events, and sets only drawn-only touches for the next frame to show: the smash shocks, the fever
// glow, the TNT blast and its shake, the end-of-level flash, shock waves and confetti, the
// shadow, the night light. It changes nothing the game reads, so traces are the same with it.
#include <cstdint>
#include <deque>
#include <vector>

#include <glm/vec3.hpp>

#include "probe/probeView.h"

namespace bd {
class FrameEvents;
struct RenderSettings;
}  // namespace bd

class lookDirector {
public:
    // What the probe saw of this frame: where the character and the camera are, and their states.
    void see(const probeView& view);
    // The frame's events; `seconds` is the frame's unscaled time. Rewrites the touches of `out`
    // and pulses the TNT light.
    void hear(const bd::FrameEvents& events, float seconds, bool night, bd::RenderSettings& out);

private:
    struct Pulse {
        float start;
        glm::vec3 at;
        int streak;
    };
    struct Confetti {
        glm::vec3 at, velocity, spinAxis;
        float spin;
        int color;
    };
    struct Burst {
        glm::vec3 at, up;
    };

    void startConfetti(const std::vector<Burst>& bursts, float speedScale, float size);
    // The one material every stick's light shares: one write pulses them all.
    void pulseTntLight();
    void draw(bool night, bd::RenderSettings& out) const;
    void moveConfetti(float seconds);

    // What the probe saw.
    bool inGame_ = false;
    glm::vec3 player_{0.0f};
    glm::vec3 camera_{0.0f};
    glm::vec3 cameraForward_{0.0f, 0.0f, 1.0f};
    bool standing_ = false;
    bool falling_ = false;
    bool fever_ = false;
    int playerLevel_ = 0;

    float clock_ = 0.0f;
    long frame_ = 0;
    int streak_ = 0;
    std::deque<Pulse> pulses_;
    std::deque<Pulse> glints_;  // coins taken
    float groundY_ = 0.0f;
    bool shadowShown_ = false;
    float fever01_ = 0.0f;
    std::deque<glm::vec3> trail_;
    float blastStart_ = -100.0f;
    glm::vec3 blastAt_{0.0f};
    float diedAt_ = -100.0f;
    float finishStart_ = -100.0f;
    glm::vec3 finishAt_{0.0f};
    float shockStart_ = -100.0f;
    glm::vec3 shockAt_{0.0f};  // on the floor of boxes
    float confettiStart_ = -100.0f;
    std::vector<Confetti> confetti_;
    float confettiSize_ = 1.0f;
    std::uint32_t confettiSeed_ = 0x9e3779b9u;  // its own numbers: the game's generator is never drawn from
};
