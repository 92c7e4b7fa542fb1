#pragma once
// The float functions whose results reach the trace, which the C libraries round apart (the
// desktop's glibc and the browser's musl differ in the last bit on a few in a hundred of the
// game's arguments): written once, from IEEE operations alone (additions, multiplications,
// divisions, square roots, fused multiply-adds, exact conversions), so that every platform
// computes the same bits. They follow, step for step, the algorithms of the desktop's library
// (glibc 2.36 on x86-64 with FMA), so the desktop's results, and its traces, stayed as they were.
namespace bd::floatMath {

// Within an ulp, as each of these.
float sin(float x);
float cos(float x);
// Both at once, for the price of one reduction: the same bits as sin(x) and cos(x).
void sinCos(float x, float& sine, float& cosine);
// In radians; NaN outside [-1, 1].
float asin(float x);
float atan(float x);
// The angle of (x, y) in [-pi, pi], with the C library's signed zeros and infinities.
float atan2(float y, float x);
// The desktop library's bits for |x| <= pi/4 (the camera's half angles); beyond, the argument
// is reduced exactly by pi/2 first, where that library is off by an ulp now and then.
float tan(float x);

}  // namespace bd::floatMath
