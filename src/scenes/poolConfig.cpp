#include "scenes/poolConfig.h"

#include "scenes/boxTemplates.h"
#include "scenes/boxTuning.h"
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

// Shattered versions, per cut. Platform pieces fly 3 s: in a fever descent some 400 versions are
// out at once, a fifth of them of each cut. A few are made with the scene, for the first breaks;
// the rest are made ahead once play begins, in time for the end-of-level blast, in which nearly
// the whole floor flies at once (1508 of 1600 boxes on the deepest levels): a fifth of the
// floor per cut, and room for the draw's spread.
constexpr int platformVersionsAtStart = 20;
constexpr int platformVersionsAhead = 100;
constexpr int endOfLevelVersionsAhead = 340;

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

namespace scenes {

std::vector<brokenBoxPool::Kind> brokenBoxPoolConfiguration(bool day) {
    std::vector<brokenBoxPool::Kind> kinds(shatteredKinds);
    for (bool endOfLevel : {false, true})
        for (bool dayLook : {true, false})
            for (int cut = 0; cut < boxes::shatteredVersions; ++cut) {
                brokenBoxPool::Kind& kind = kinds[shatteredKind(endOfLevel, dayLook, cut)];
                kind.version = shatteredVersionTemplate(endOfLevel, dayLook, cut);
                // The other look's boxes are never laid out in this scene; it may still grow.
                if (dayLook != day) continue;
                kind.madeAtStart = endOfLevel ? 0 : platformVersionsAtStart;
                kind.madeAhead = endOfLevel ? endOfLevelVersionsAhead : platformVersionsAhead;
            }
    return kinds;
}

}  // namespace scenes
