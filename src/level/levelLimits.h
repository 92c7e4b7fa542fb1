#pragma once
// Sanity limits of a level file, for every reader of one. The format itself has none, but the
// game builds what a file asks for: a hostile or mistyped file must not make it build millions
// of objects or push positions to where the physics grid stops being meaningful. Real levels
// stay far below all of these.
namespace levelLimits {

inline constexpr int maxSets = 1000;                 // 100 units each: a tower 100 000 units deep
inline constexpr int maxCount = 1000;                // rows of a run or coin block, coins in a row, sticks in a group
inline constexpr long long maxObjectsPerSet = 5000;  // coins + platforms + groups + sticks one set may build
// Colours wrap at 10, so larger values add nothing; the bound keeps the generator's unreduced
// sums (start + 1000 rows x step) well inside int.
inline constexpr int maxColor = 9999;
inline constexpr float maxCoordinate = 100000.0f;  // |x| and depths, in world units
inline constexpr float maxSpeed = 1000.0f;         // radians (or 60 degrees) per second
inline constexpr int maxBoxIndex = 9;              // a ring's boxes are 0..9

}  // namespace levelLimits
