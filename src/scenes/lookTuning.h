#pragma once
// The drawn-only touches of the game's moments: how long each lasts, how big and bright it
// is. World units (the body's radius is 1), seconds of unscaled time, colours RGBA.
#include <array>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace scenes::look {

// Night: the light and the whole view turn cool, not only the sky.
inline constexpr glm::vec4 dayLight{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr glm::vec4 dayAmbient{0.4f, 0.4f, 0.45f, 1.0f};
inline constexpr glm::vec4 nightLight{0.62f, 0.68f, 0.95f, 1.0f};
inline constexpr glm::vec4 nightAmbient{0.30f, 0.32f, 0.46f, 1.0f};
inline constexpr glm::vec3 nightTint{0.86f, 0.88f, 1.0f};

// A smash: a flat shock under the body that grows with each smash of an unbroken fall.
inline constexpr float smashSeconds = 0.28f;
inline constexpr float smashStartRadius = 1.2f;
inline constexpr float smashRadius = 2.6f;
inline constexpr float smashRadiusPerStreak = 0.35f;
inline constexpr int smashTopStreak = 10;
inline constexpr glm::vec4 smashColor{1.0f, 1.0f, 1.0f, 0.55f};
inline constexpr glm::vec4 smashHotColor{1.0f, 0.55f, 0.15f, 0.7f};  // at the top of a streak
inline constexpr float smashShake = 0.025f;
inline constexpr float smashShakePerStreak = 0.012f;
inline constexpr int smashPulsesAtOnce = 6;

// A coin taken: a golden glint where the character took it.
inline constexpr float coinSeconds = 0.25f;
inline constexpr float coinGlintRadius = 1.8f;
inline constexpr glm::vec4 coinGlintColor{1.0f, 0.85f, 0.2f, 0.75f};
inline constexpr int coinGlintsAtOnce = 4;

// The shadow under the body while it stands or hops above the platform it stood on.
inline constexpr float shadowRadius = 0.95f;
inline constexpr float shadowBelowLanding = 2.97f;  // a landing's y to the top of the platform it caught on
inline constexpr float shadowFadeHeight = 14.0f;
inline constexpr glm::vec4 shadowColor{0.0f, 0.0f, 0.05f, 0.38f};

// Fever: a warm view, a glow around the body and a trail behind it, stronger each level.
inline constexpr float feverInSeconds = 0.3f;
inline constexpr float feverOutSeconds = 0.6f;
inline constexpr glm::vec3 feverWarmth{0.10f, 0.05f, -0.03f};
inline constexpr glm::vec3 feverWarmthPerLevel{0.025f, 0.012f, -0.01f};
inline constexpr float feverWarmthAtNight = 0.55f;  // of the day's: a dark sky turns brown sooner
inline constexpr glm::vec4 feverGlowColor{1.0f, 0.55f, 0.12f, 0.38f};
inline constexpr float feverGlowRadius = 1.7f;
inline constexpr float feverGlowRadiusPerLevel = 0.3f;
inline constexpr int feverTrailLength = 8;     // spheres behind the body
inline constexpr int feverTrailFrameStep = 2;  // frames between two of them
inline constexpr glm::vec4 feverTrailColor{1.0f, 0.75f, 0.25f, 0.32f};

// The TNT blast: a white core in an orange fireball, a shock along the ground, a flash and a
// shake of the view; then, when it killed, smoke rising through the wait and a darkening view.
inline constexpr float blastSeconds = 0.6f;
inline constexpr float blastGrowSeconds = 0.22f;
inline constexpr float blastRadius = 6.5f;
inline constexpr glm::vec4 blastCoreColor{1.0f, 1.0f, 0.9f, 0.95f};
inline constexpr glm::vec4 blastFireColor{1.0f, 0.36f, 0.04f, 0.8f};
inline constexpr float blastShockRadius = 11.0f;
inline constexpr glm::vec4 blastFlash{1.0f, 0.9f, 0.7f, 0.55f};
inline constexpr float blastFlashSeconds = 0.16f;
inline constexpr float blastShake = 0.9f;
inline constexpr float blastShakeSeconds = 0.55f;
inline constexpr float shakeHertz = 23.0f;
inline constexpr float dreadSeconds = 2.2f;  // the wait after a death, darkening to this
inline constexpr glm::vec4 dreadVeil{0.12f, 0.0f, 0.02f, 0.42f};
inline constexpr int smokePuffs = 5;
inline constexpr float smokeRiseSeconds = 1.6f;
inline constexpr float smokeRise = 7.0f;
inline constexpr glm::vec4 smokeColor{0.16f, 0.14f, 0.14f, 0.42f};

// The end-of-level blast: a flash, two shock waves out through the floor of boxes, confetti.
inline constexpr glm::vec4 finishFlash{1.0f, 1.0f, 0.92f, 0.85f};
inline constexpr float finishFlashSeconds = 0.35f;
inline constexpr float finishShockSeconds = 1.3f;
inline constexpr float finishShockRadius = 70.0f;
inline constexpr float finishSecondShockDelay = 0.22f;
inline constexpr glm::vec4 finishShockColor{1.0f, 0.97f, 0.85f, 0.75f};
inline constexpr float finishShockHeight = 0.1f;  // of its radius: a low dome sweeping the floor
inline constexpr float finishShake = 0.5f;

// Confetti: bursts at the end-of-level blast and for a new best on the end panel.
inline constexpr int confettiPieces = 160;
inline constexpr int confettiBursts = 6;
inline constexpr float confettiSeconds = 3.2f;
inline constexpr float confettiMinSpeed = 18.0f;
inline constexpr float confettiMaxSpeed = 42.0f;
inline constexpr float confettiPanelSpeed = 0.6f;  // the panel's burst is close to the eye
inline constexpr float confettiGravity = -20.0f;
inline constexpr float confettiDrag = 1.4f;
inline constexpr glm::vec3 confettiSize{2.4f, 1.4f, 1.0f};
inline constexpr float confettiSpread = 20.0f;         // between the bursts across the floor
inline constexpr float confettiPanelSize = 0.25f;      // of the size: the panel's burst is near
inline constexpr float confettiPanelDistance = 16.0f;  // in front of the camera, from below its sides
inline constexpr float confettiPanelSide = 3.2f;
inline constexpr float confettiPanelBelow = 6.0f;
inline constexpr std::array<glm::vec4, 6> confettiColors{{{1.0f, 0.25f, 0.35f, 1.0f},
                                                          {1.0f, 0.8f, 0.1f, 1.0f},
                                                          {0.2f, 0.85f, 0.45f, 1.0f},
                                                          {0.2f, 0.6f, 1.0f, 1.0f},
                                                          {0.75f, 0.35f, 1.0f, 1.0f},
                                                          {1.0f, 1.0f, 1.0f, 1.0f}}};

// TNT: a black stick no wedge shares, its light pulsing between hot red and white.
inline constexpr glm::vec4 tntBodyColor{0.08f, 0.07f, 0.08f, 1.0f};
inline constexpr glm::vec3 tntSize{0.95f, 1.9f, 0.95f};
inline constexpr float tntLightSize = 0.6f;
inline constexpr float tntLightHeight = 1.1f;
inline constexpr glm::vec4 tntLightColor{1.0f, 0.15f, 0.05f, 1.0f};
inline constexpr glm::vec4 tntGlintColor{1.0f, 0.95f, 0.7f, 1.0f};
inline constexpr float tntPulseHertz = 2.5f;
inline constexpr float tntLightEmission = 2.5f;

}  // namespace scenes::look
