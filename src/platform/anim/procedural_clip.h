#pragma once
// A short transform curve for a look object: keyed offsets from its rest pose, eased between
// keys. Played by ProceduralClips when its trigger fires.
#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace bd {

struct ClipPose {
    glm::vec3 offset{0.0f};  // added to the rest position
    glm::vec3 euler{0.0f};   // pitch, yaw, roll in degrees, after the rest rotation
    glm::vec3 scale{1.0f};   // times the rest scale
};

struct ClipKey {
    float time = 0.0f;  // seconds from the trigger
    ClipPose pose;
};

struct ProceduralClip {
    std::string trigger;
    std::vector<ClipKey> keys;  // by time; the pose before the first key is the rest pose
    bool loop = false;          // plays again from the start until another clip takes over
    bool holdEnd = false;       // keeps the last pose instead of going back to rest

    float duration() const { return keys.empty() ? 0.0f : keys.back().time; }
    ClipPose sample(float time) const;
};

}  // namespace bd
