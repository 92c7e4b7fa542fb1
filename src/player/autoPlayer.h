#pragma once
// The built-in player of --autoplay. It reads the tower ahead of the character (the TNT below
// it, where the moving groups will be, the platforms that would catch it) and plays one finger
// through the same input queue a touch screen or a script feeds: it presses, holds, slides to
// steer and lifts to land. Each frame it looks a short time ahead along a few courses and
// keeps to one that meets no TNT; when none holds, it lands and waits for the way to clear.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "player/autoPlayerLookout.h"

namespace bd {
class Button;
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
    friend struct autoPlayerAccess;
    enum class Course { hold, release, press };

    using Hazard = autoPlayerLookout::Hazard;
    using Catcher = autoPlayerLookout::Catcher;
    using Seen = autoPlayerLookout::Seen;

    struct Carried {
        std::uint32_t group = 0;  // in groups_
        glm::vec3 offset{0.0f};
        float radius = 0.0f;
        std::uint32_t first = 0;  // of a course's steps, the ones its group's heights reach
        std::uint32_t end = 0;
    };
    // A still stick a course may meet, and the span of its steps that may meet it (worked
    // out when a target first comes near it).
    struct InReach {
        Seen stick;
        float dz2 = 0.0f;     // the square of its depth
        float reach2 = 0.0f;  // the square of the widest reach of any step's spheres and its own
        std::uint32_t first = 0;
        std::uint32_t end = 0;
        bool spanned = false;
    };
    // The smashing sphere along a course: a new size at each level on the way.
    struct Size {
        float sphereRadius = 0.0f;
        float smashRadius = 0.0f;  // with the clearance
        float reach = 0.0f;        // in height, of the body or the smashing sphere
    };
    struct Step {
        float y = 0.0f;
        std::uint32_t size = 0;         // in the course's sizes
        std::uint32_t catchersEnd = 0;  // this step's platforms end here in catchers
    };
    // What a course does wherever it steers: its height and its smashing sphere step by step,
    // the platforms within reach of each height, and the sticks within reach of some height.
    // Worked out once a frame for each course, it leaves every target tried only its sideways
    // slide to follow, against the sticks that slide can reach.
    struct CoursePlan {
        bool ready = false;
        float horizon = 0.0f;
        float firstRadius = 0.0f;  // of the smashing sphere, at the first step and the last
        float largest = 0.0f;
        bool falling = false;  // no step above the one before
        std::vector<Step> steps;
        std::vector<Size> sizes;
        std::vector<Catcher> catchers;
        std::vector<InReach> still;    // within reach of some step's height and depth
        std::vector<Carried> carried;  // whose group may come within reach
    };

    mainSphere* player();
    void look(const mainSphere& sphere);
    CoursePlan& planFor(const mainSphere& sphere, Course course, float horizon);
    // A moving group and where it will be at each of the first steps ahead, from the next one.
    struct Group {
        const groupOfTNTsScript* script = nullptr;
        float low = 0.0f;  // the heights it may reach ahead
        float high = 0.0f;
        std::vector<glm::vec3> track;
        std::vector<std::uint32_t> looked;  // the look each step of the track was worked out at
    };
    // Where the group will be at step k, worked out once a look.
    const glm::vec3& trackAt(Group& group, std::uint32_t k);
    // The platforms the look found, by the height of their bottom.
    void sortCatchers();
    // Whether the look's sphere meets the stick, and the steps that may meet it.
    void span(const CoursePlan& plan, InReach& stick);
    // The steps whose height lies within [low, high].
    static void stepsWithin(const CoursePlan& plan, float low, float high, std::uint32_t& first, std::uint32_t& end);
    // Seconds of game time the course stays clear of every hazard, up to the horizon.
    float clearTime(const mainSphere& sphere, Course course, float targetX, float horizon);
    // The clear target nearest to where the character heads, or the longest-lived one.
    bool bestTarget(const mainSphere& sphere, Course course, float horizon, float& target, float& time);
    // The targets across the shaft, the nearest to the heading first.
    const std::vector<float>& targetsAround(float heading);

    void playJumping(mainSphere& sphere);
    void playIdle(mainSphere& sphere);
    void playAfterTheEnd();

    bd::Button* nextLevelButton();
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
    float sphereRadius_ = 1.0f;      // of the smashing sphere, as the look found it
    std::vector<InReach*> inReach_;  // of a course's sticks, the ones a target's slide may meet
    std::vector<float> slide_;       // a target's sideways course, step by step
    std::vector<Catcher> catchers_;  // by the height of their bottom
    float catcherHeight_ = 0.0f;     // the tallest of them
    bool catchersReady_ = false;
    std::vector<Carried> carried_;
    std::vector<Group> groups_;  // the first groupCount_ are this frame's
    std::size_t groupCount_ = 0;
    std::uint32_t looks_ = 0;
    std::array<CoursePlan, 3> plans_;  // by Course
    std::vector<float> candidates_;    // around candidatesHeading_
    float candidatesHeading_ = 0.0f;
    bool candidatesReady_ = false;
    std::vector<bd::Button*> nextButtons_;  // of the objects named for the next level's button
    int nextButtonsLoad_ = -1;
    float step_ = 1.0f / 60.0f;
    int steps_ = 0;

    bool fingerDown_ = false;
    glm::vec2 finger_{0.0f};
    float target_ = 0.0f;
    bool releaseNext_ = false;
    float idleWaited_ = 0.0f;
    float endWaited_ = 0.0f;
};
