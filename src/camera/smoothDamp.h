#pragma once
// A critically damped spring step toward a goal: no overshoot from rest, and the velocity
// carried between calls keeps the motion smooth when the goal moves.
#include <glm/vec3.hpp>

// Moves `current` toward `goal` over one step of `deltaTime` seconds; `velocity` is read and
// updated. `smoothTime` is roughly the time the spring takes to arrive.
glm::vec3 smoothDamp(const glm::vec3& current, const glm::vec3& goal, glm::vec3& velocity, float smoothTime,
                     float deltaTime);
