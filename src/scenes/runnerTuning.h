#pragma once
// The runner scene's layout and feel (world units, seconds). The run goes along +x on flat
// ground whose top is y = 0; the runner drops in a little above it.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace scenes::runner {

inline constexpr glm::vec3 startPosition{0.0f, 2.0f, 0.0f};
inline constexpr float radius = 0.5f;
// Heavier than the world's gravity, so a jump is a short snappy hop rather than a float.
inline constexpr float gravityScale = 3.0f;

// Up to speed in about two thirds of a second.
inline constexpr float force = 12.0f;
inline constexpr float steadyVel = 8.0f;
// About 2.4 high and 0.8 s long with the gravity above; a double jump at the top doubles it.
inline constexpr float jumpVelocity = 12.0f;

// Ground: equal slabs laid end to end, from groundStartX on.
inline constexpr float groundTop = 0.0f;
inline constexpr float groundStartX = -10.0f;
inline constexpr float groundSlabLength = 50.0f;
inline constexpr float groundThickness = 1.0f;
inline constexpr int groundSlabs = 40;  // 2000 units: more than three minutes at cruising speed

// The wall stands across the run, reached about four seconds in; tall enough that no jump
// clears it.
inline constexpr float wallX = 30.0f;
inline constexpr float wallHeight = 20.0f;
inline constexpr float wallThickness = 1.0f;

// The camera rides along beside the runner, looking at it from the -z side.
inline constexpr glm::vec3 cameraOffset{0.0f, 2.0f, -20.0f};
inline constexpr float cameraFieldOfView = 60.0f;

}  // namespace scenes::runner
