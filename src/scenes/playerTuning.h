#pragma once
// The character's body, its smashing sphere and what each player level makes of them (world
// units, y up). The reasons are about the tower's geometry (towerScene.cpp, boxTuning.h).
#include <array>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "level/characterReach.h"
#include "platform/render/particle_system.h"
#include "player/fallModel.h"

namespace scenes::player {

// Before the first landing it rests at the start; the first platform lies 4 below.
inline constexpr glm::vec3 startPosition{0.0f, 0.0f, 0.0f};

// The body that lands, dies and finishes. With radius 1 a body falling onto a platform's
// landing trigger (1.6 .. 2.4 above the platform) is caught while its smashing sphere, lowest
// point 2 below the body's centre, is still above the boxes.
inline constexpr float bodyRadius = 1.0f;
// For the tools that read levels: where the character stands when a level begins, and the top
// of its body at the top of a leap from there, the highest it ever gets.
inline constexpr characterReach reach{startPosition.y, startPosition.y + fallModel::leapHeight + bodyRadius};
// The smashing sphere is a unit-diameter sphere scaled by the level's size.
inline constexpr float smashingSphereRadius = 0.5f;
inline constexpr glm::vec4 smashingSphereColor{1.0f, 0.92f, 0.75f, 0.07f};
inline constexpr float smashingSphereGlow = 0.9f;

// Per player level 0..4. Fever is felt: the fall steepens from the arc's own slope (-sqrt(512))
// and the sphere widens from a radius of 1 (a path as wide as the body) to 2.6, always under
// the largest step a frame of 1/60 s moves (0.7), so a landing trigger still catches the body.
inline constexpr std::array<float, 5> playerSpeeds{-22.627417f, -27.0f, -32.0f, -37.0f, -42.0f};
inline constexpr std::array<float, 5> destructionSphereScales{2.0f, 2.8f, 3.6f, 4.4f, 5.2f};
// The flame: none at level 0, then stronger and faster.
inline constexpr std::array<float, 5> particleEmissions{0.0f, 25.0f, 50.0f, 80.0f, 120.0f};
inline constexpr std::array<float, 5> particleSpeeds{0.0f, 3.0f, 5.0f, 7.0f, 10.0f};
// Its look: big hot flakes that redden as they die, easy to see against the tower.
inline constexpr bd::ParticleLook flameLook{
    {1.0f, 0.85f, 0.3f, 1.0f}, {1.0f, 0.2f, 0.05f, 0.0f}, 1.0f, 0.55f, 0, true, 0.0f};
// How far the end-of-level blast grows by the finishing level. The field of boxes reaches 40
// out from the axis (57 to its corners); at level 4 the blast clears nearly all of it.
inline constexpr std::array<float, 5> colliderEOLSizes{8.0f, 14.0f, 22.0f, 32.0f, 46.0f};

}  // namespace scenes::player
