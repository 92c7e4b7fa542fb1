#pragma once
// The runner scene's layout and feel (world units, seconds). The run goes along +x on flat
// ground whose top is y = 0; the runner drops in a little above it.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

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

// The camera rides along beside the runner, looking at it from the -z side; it keeps level
// with the runner along x and rises with a jump by a share of its height, smoothly.
inline constexpr glm::vec3 cameraOffset{0.0f, 2.0f, -20.0f};
inline constexpr float cameraFieldOfView = 60.0f;
// Looking a little down, so that the ground fills the lower part of the view.
inline constexpr float cameraPitch = 6.0f;
inline constexpr float cameraLiftShare = 0.35f;
inline constexpr float cameraLiftSmoothing = 4.0f;

// The look: the ground as a band seen from the side, its two kinds of slab taking turns, with
// a stripe across it every few units so that the speed shows; a row of posts behind the run.
inline constexpr float groundDepth = 30.0f;  // back past the posts, which stand on it
// The slabs are drawn deeper than they collide, down out of the view.
inline constexpr float groundDrawnThickness = 30.0f;
inline constexpr glm::vec4 groundColor{0.42f, 0.74f, 0.42f, 1.0f};
inline constexpr glm::vec4 groundOtherColor{0.36f, 0.66f, 0.38f, 1.0f};
inline constexpr float stripeEvery = 5.0f;
inline constexpr glm::vec3 stripeSize{0.4f, 0.06f, 3.0f};  // across the lane the runner keeps
inline constexpr glm::vec4 stripeColor{0.93f, 0.96f, 0.88f, 1.0f};
inline constexpr glm::vec4 runnerColor{0.96f, 0.42f, 0.38f, 1.0f};
// The wall is a trigger, not a solid: a see-through pane the runner passes through.
inline constexpr float wallDepth = 6.0f;
inline constexpr glm::vec4 wallColor{1.0f, 0.55f, 0.24f, 0.45f};
inline constexpr float postEvery = 12.0f;
inline constexpr float postZ = 12.0f;
inline constexpr float postWidth = 2.0f;
inline constexpr float postHeights[] = {6.0f, 9.0f, 4.5f, 11.0f, 7.5f};
inline constexpr glm::vec4 postColor{0.55f, 0.68f, 0.86f, 1.0f};
inline constexpr glm::vec4 skyColor{0.62f, 0.80f, 0.95f, 1.0f};

}  // namespace scenes::runner
