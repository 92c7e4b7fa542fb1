#pragma once
// The character's motion rules, as pure functions: its per-frame step runs them, and the built-in
// player predicts a course with the same ones, so a change of tuning cannot make the two drift.
#include <algorithm>
#include <cmath>

namespace fallModel {

// The sideways goal stays within the shaft.
inline constexpr float steeringLimit = 9.0f;
// A fall longer than this many times the arc's steady point enters fever...
inline constexpr float feverFactor = 2.7f;
// ...and every so many seconds of it after raise the player level again.
inline constexpr double feverLevelSeconds = 2.0;
// Before this share of the arc's root the character is still rising: no landing.
inline constexpr float landingFactor = 0.6f;
// A leap from rest rises this far above where it started.
inline constexpr float leapHeight = 6.4f;

inline float moveToward(float from, float to, float maxStep) {
    if (std::abs(to - from) <= maxStep) return to;
    return from + (to > from ? maxStep : -maxStep);
}

// The goal a slide of deltaX moves the old goal to.
inline float steeringGoal(float goal, float deltaX) {
    return std::clamp(goal + 3.0f * deltaX, -steeringLimit, steeringLimit);
}

// One step of the sideways follow: faster the wider the gap left by the step before.
inline float steer(float x, float goal, float gapBefore, float dt) {
    return moveToward(x, goal, dt * 5.0f * (gapBefore + 0.5f));
}

// What is left of the gap after a step; a sliver counts as none, so the follow settles.
inline float followGap(float goal, float x) {
    const float gap = goal - x;
    return std::abs(gap) < 0.1f ? 0.0f : gap;
}

// Height on the leap's arc, x along it, from the height the leap started at.
inline float arcHeight(float base, float x, float alpha, float beta) { return base + (x * (x * alpha) + beta * x); }

inline bool entersFever(float x, float xSteady) { return x > feverFactor * xSteady; }
inline bool mayLand(float x, float rootX) { return !(x < landingFactor * rootX); }

}  // namespace fallModel
