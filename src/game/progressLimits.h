#pragma once
// What each saved progress value may hold. A value read back outside its range (a file edited
// by hand, or damaged) is clamped into it and reported; sums on the values saturate at the top.
#include <limits>

#include "game/levelCatalogue.h"
#include "platform/services/settings_store.h"

namespace progress {

inline constexpr int topValue = std::numeric_limits<int>::max();

// Level 1 is open from the start; one past the last level means every level is won. The bound
// is the most levels a data folder can hold, not the present folder's: a save made with more
// levels than the game now has is not damaged, and keeps what it unlocked.
inline constexpr bd::IntRange unlockedLevelRange{1, levelCatalogue::lastPossibleLevel + 1};
inline constexpr bd::IntRange timesPlayedRange{0, topValue};
inline constexpr bd::IntRange highScoreRange{0, topValue};
inline constexpr bd::IntRange coinsRange{0, topValue};
inline constexpr bd::IntRange isDayRange{0, 1};
inline constexpr bd::IntRange isMutedRange{0, 1};

}  // namespace progress
