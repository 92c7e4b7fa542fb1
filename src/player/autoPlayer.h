#pragma once
// The built-in player of --autoplay. It reads the tower ahead of the character (the TNT below
// it, where the moving groups will be, the platforms that would catch it) and plays one finger
// through the same input queue a touch screen or a script feeds: it presses, holds, slides to
// steer and lifts to land. Each frame it looks a short time ahead along a few courses and
// keeps to one that meets no TNT; when none holds, it lands and waits for the way to clear.
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "player/autoPlayerLookout.h"

namespace bd {
class Input;
class World;
}  // namespace bd

class groupOfTNTsScript;
class mainSphere;

struct autoPlayerTuning {
    float holdHorizon;
    float pressHorizon;
    float releaseHorizon;
    float clearance;
    float targetStep;
    float targetLimit;
    float fingerX;
    float fingerY;
    float fingerMargin;
    float longestWait;
    float endPanelPause;
};

class autoPlayer {
public:
    autoPlayer(bd::World& world, bd::Input& input, const autoPlayerTuning& tuning);

    // Once a frame, before the input gathers its events.
    void feed();

private:
    enum class Course { hold, release, press };

    using Hazard = autoPlayerLookout::Hazard;
    using Catcher = autoPlayerLookout::Catcher;

    mainSphere* player();
    void look(const mainSphere& sphere);
    // Seconds of game time the course stays clear of every hazard, up to the horizon.
    float clearTime(const mainSphere& sphere, Course course, float targetX, float horizon) const;
    glm::vec3 hazardAt(const Hazard& hazard, float seconds) const;
    // The clear target nearest to where the character heads, or the longest-lived one.
    bool bestTarget(const mainSphere& sphere, Course course, float horizon, float& target, float& time) const;

    void playJumping(mainSphere& sphere);
    void playIdle(mainSphere& sphere);
    void playAfterTheEnd();

    void press();
    void release();
    void steerTo(mainSphere& sphere, float targetX);
    bool freePoint(glm::vec2 point) const;

    bd::World& world_;
    bd::Input& input_;
    autoPlayerTuning tuning_;
    mainSphere* player_ = nullptr;
    int playerLoad_ = -1;

    autoPlayerLookout lookout_;
    std::vector<glm::vec3> track_;  // hazard positions, step by step ahead
    float step_ = 1.0f / 60.0f;
    int steps_ = 0;

    bool fingerDown_ = false;
    glm::vec2 finger_{0.0f};
    float target_ = 0.0f;
    bool releaseNext_ = false;
    float idleWaited_ = 0.0f;
    float endWaited_ = 0.0f;
};
