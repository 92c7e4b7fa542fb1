#pragma once
// What each saved progress value may hold. A value read back outside its range (a file edited
// by hand, or damaged) is clamped into it and reported; sums on the values saturate at the top.
#include <limits>

#include "platform/services/settings_store.h"

namespace progress {

inline constexpr int topValue = std::numeric_limits<int>::max();

// Level 1 is open from the start; one past the last level means every level is won.
inline constexpr bd::IntRange unlockedLevelRange(int totalLevels) { return {1, totalLevels + 1}; }
inline constexpr bd::IntRange timesPlayedRange{0, topValue};
inline constexpr bd::IntRange highScoreRange{0, topValue};
inline constexpr bd::IntRange coinsRange{0, topValue};
inline constexpr bd::IntRange isDayRange{0, 1};
inline constexpr bd::IntRange isMutedRange{0, 1};

}  // namespace progress
