#pragma once
// The float functions whose results reach the trace and which the C libraries round apart (the
// desktop's glibc and the browser's musl differ in the last bit on a few in a hundred of the
// game's arguments): written once, from IEEE additions, multiplications, divisions and square
// roots alone, so that every platform computes the same bits. They follow the classic
// single-precision algorithms the desktop's library used, step for step, so the desktop's
// results (and so its traces) stayed as they were. About one ulp of error, like those.
namespace bd::floatMath {

// In radians; NaN outside [-1, 1].
float asin(float x);
float atan(float x);
// The angle of (x, y) in [-pi, pi], with the C library's signed zeros and infinities.
float atan2(float y, float x);
// Exact to the desktop's library for |x| <= pi/4 (the camera's half angles); beyond, the
// argument is reduced by pi/2 in double precision first.
float tan(float x);

}  // namespace bd::floatMath
