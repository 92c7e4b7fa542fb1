#include "scenes/poolConfig.h"

#include "scenes/boxTemplates.h"
#include "scenes/towerTemplates.h"

namespace scenes {
namespace {

// Copies in use at once, at most, over the shipped levels (a forced descent of each level
// measures them; see the shipped-level tests), with some room above.
// Measured: 93 platforms, 6 groups, 168 sticks (removed ones linger 3 s), 48 coins.
constexpr int platforms = 100;
constexpr int endOfLevelPlatforms = 1;
constexpr int movingGroups = 8;
constexpr int sticks = 190;
constexpr int levelUpMarkers = 10;
constexpr int coins = 50;
// The end-of-level platform lays out its floor of 40 x 40 boxes in one step.
constexpr int endOfLevelBoxes = 1600;

}  // namespace

std::vector<ObjectPoolItem> poolConfiguration(bool day) {
    const int inDay = day ? 1 : 0;
    const int inNight = day ? 0 : 1;
    // Every layer may grow: a level other than the shipped ones still gets what it asks for,
    // only made during play instead of at the scene's start.
    return {
        {platforms * inDay, dayBoxPlatformTemplate(), true},
        {platforms * inNight, nightBoxPlatformTemplate(), true},
        {endOfLevelPlatforms, endOfLevelPlatformTemplate(), true},
        {movingGroups, movingGroupTemplate(), true},
        {sticks, tntStickTemplate(), true},
        {levelUpMarkers, levelUpMarkerTemplate(), true},
        {coins, coinTemplate(), true},
        {endOfLevelBoxes * inDay, dayEndOfLevelBoxTemplate(), true},
        {endOfLevelBoxes * inNight, nightEndOfLevelBoxTemplate(), true},
    };
}

}  // namespace scenes
