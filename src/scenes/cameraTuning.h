#pragma once
// Where the main camera stands when the game scene opens and how it sees. It stands on the
// -z side of the tower looking toward +z, a little above the character's resting point, so
// the character shows above the middle of the screen with the shaft below it in view.
#include <glm/vec3.hpp>

namespace scenes::camera {

inline constexpr glm::vec3 startPosition{0.0f, 20.0f, -40.0f};
inline constexpr float startPitch = 35.0f;  // the playing state's first pitch goal
inline constexpr float startYaw = 0.0f;

inline constexpr float fieldOfView = 60.0f;  // vertical, degrees
inline constexpr float nearClip = 0.3f;
// The finished view stands well over 100 units off the tower and still sees all of it.
inline constexpr float farClip = 1000.0f;

}  // namespace scenes::camera
