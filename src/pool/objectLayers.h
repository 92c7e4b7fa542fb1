#pragma once
// The object layers the game requests from the pool, tests in contacts or sets on its
// templates: one name for each number, used everywhere a layer is meant.
#include <cstdint>

namespace layers {

inline constexpr int breaker = 7;        // a breaking collider of the character; removes a stick quietly
inline constexpr int characterBody = 8;  // explodes a stick, starts the destruction sphere
inline constexpr int dayPlatform = 9;    // box platform, day look; the character lands on it
inline constexpr int endOfLevelPlatform = 11;
inline constexpr int endOfLevelFloor = 12;  // the character reaches the end of the level
inline constexpr int movingGroup = 13;      // moving group of TNT sticks
inline constexpr int tntStick = 14;         // the character dies on solid contact
inline constexpr int smashingSphere = 15;   // breaks a box, explodes a stick and stops its group
inline constexpr int levelUpMarker = 16;
inline constexpr int nightPlatform = 17;  // box platform, night look
inline constexpr int coin = 18;
inline constexpr int diveGoal = 20;           // the character reaches the bonus goal
inline constexpr int destructionSphere = 22;  // breaks an end-of-level box
inline constexpr int dayEndOfLevelBox = 23;
inline constexpr int nightEndOfLevelBox = 24;

// For layer masks of queries.
constexpr std::uint32_t bit(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0u; }
constexpr bool inMask(std::uint32_t mask, int layer) { return (mask & bit(layer)) != 0; }

}  // namespace layers
