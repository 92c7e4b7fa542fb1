#pragma once
// static_cast<float>(std::sin(x)), to the bit, at a fraction of the library's cost for x in
// [0, 7]. A Taylor polynomial on a quarter turn gives sin(x) within a few units in the last
// place of a double; the library's own value is as close, so when both are much nearer the
// float than the float's rounding edges, that float is the library's too. Near an edge (a few
// calls in a hundred thousand), or anywhere else, std::sin decides.
#include <cmath>

namespace bd {

inline float sineAsFloat(double x) {
    if (!(x >= 0.0 && x <= 7.0)) return static_cast<float>(std::sin(x));
    // x - k * pi/2 with pi/2 in two parts, the first of 33 bits: k times it, and x less that,
    // are exact for k up to 4.
    constexpr double halfPiHigh = 0x1.921fb544p0;
    constexpr double halfPiLow = 0x1.0b4611a626331p-34;
    const auto k = static_cast<int>(x * (2.0 / 3.14159265358979323846) + 0.5);
    const double r = (x - k * halfPiHigh) - k * halfPiLow;
    // So close to a whole quarter turn, the two parts of pi/2 fall short.
    if (std::abs(r) < 0x1p-20) return static_cast<float>(std::sin(x));
    const double z = r * r;
    double s;
    if (k & 1) {
        const double p =
            1.0 / 24 +
            z * (-1.0 / 720 +
                 z * (1.0 / 40320 + z * (-1.0 / 3628800 + z * (1.0 / 479001600 + z * (-1.0 / 87178291200 +
                                                                                      z * (1.0 / 20922789888000))))));
        s = 1.0 - (0.5 * z - z * z * p);
    } else {
        const double p =
            -1.0 / 6 +
            z * (1.0 / 120 +
                 z * (-1.0 / 5040 + z * (1.0 / 362880 +
                                         z * (-1.0 / 39916800 + z * (1.0 / 6227020800 + z * (-1.0 / 1307674368000))))));
        s = r + r * z * p;
    }
    if (k & 2) s = -s;
    // Both values are within a few units of 2^-52 of the sine: if everything within 2^-40 of
    // the polynomial's rounds to the same float (rounding never turns back), the library's does.
    const double room = std::abs(s) * 0x1p-40;
    const auto f = static_cast<float>(s);
    if (static_cast<float>(s - room) == f && static_cast<float>(s + room) == f) return f;
    return static_cast<float>(std::sin(x));
}

}  // namespace bd
