#pragma once
// What the probe saw of the character and the camera at the end of a frame, with the numbers a
// trace line shows for them: the look reads this, with or without a trace.
#include <glm/vec3.hpp>

#include "player/mainSphere.h"

struct probeView {
    bool player = false;  // a character in the scene; the rest of its fields are its
    glm::vec3 playerPos{0.0f};
    mainSphere::PlayerState state = mainSphere::PlayerState::idle;
    bool fever = false;
    int playerLevel = 0;
    bool camera = false;  // a game camera in the scene
    glm::vec3 cameraPos{0.0f};
    float pitch = 0.0f, yaw = 0.0f;  // degrees
};
