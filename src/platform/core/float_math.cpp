#include "platform/core/float_math.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

// Only the fused multiply-adds written as std::fma: one the compiler made of a * b + c would
// round once where these steps round twice. (GCC makes none in ISO C++ mode, as built here.)
#if defined(__clang__)
#pragma STDC FP_CONTRACT OFF
#endif

// asin, atan, atan2 and tan follow the SunPro single-precision routines, with the arcsine's
// single-precision polynomial by Stephen L. Moshier:
//   Copyright (C) 1993 by Sun Microsystems, Inc. All rights reserved.
//   Developed at SunPro, a Sun Microsystems, Inc. business.
//   Permission to use, copy, modify, and distribute this software is freely granted, provided
//   that this notice is preserved.
// sin and cos follow the double-precision evaluation of the Arm optimized routines:
//   Copyright (c) 2018, Arm Limited.
//   SPDX-License-Identifier: MIT
//   Permission is hereby granted, free of charge, to any person obtaining a copy of this software
//   and associated documentation files (the "Software"), to deal in the Software without
//   restriction, including without limitation the rights to use, copy, modify, merge, publish,
//   distribute, sublicense, and/or sell copies of the Software, and to permit persons to whom the
//   Software is furnished to do so, subject to the following conditions: The above copyright
//   notice and this permission notice shall be included in all copies or substantial portions of
//   the Software. THE SOFTWARE IS PROVIDED "AS IS", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR
//   IMPLIED, INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY, FITNESS FOR A
//   PARTICULAR PURPOSE AND NONINFRINGEMENT. IN NO EVENT SHALL THE AUTHORS OR COPYRIGHT HOLDERS BE
//   LIABLE FOR ANY CLAIM, DAMAGES OR OTHER LIABILITY, WHETHER IN AN ACTION OF CONTRACT, TORT OR
//   OTHERWISE, ARISING FROM, OUT OF OR IN CONNECTION WITH THE SOFTWARE OR THE USE OR OTHER
//   DEALINGS IN THE SOFTWARE.
namespace bd::floatMath {
namespace {

std::int32_t bitsOf(float f) {
    std::int32_t i;
    std::memcpy(&i, &f, sizeof i);
    return i;
}

float fromBits(std::int32_t i) {
    float f;
    std::memcpy(&f, &i, sizeof f);
    return f;
}

// The constants as the classic sources spell them: double literals rounded to float.
constexpr float f(double d) { return static_cast<float>(d); }

// asin(x) = x + x^3 p(x^2) on [-0.5, 0.5], peak relative error 4.8e-9.
constexpr float asinP0 = 1.666675248e-1f, asinP1 = 7.495297643e-2f, asinP2 = 4.547037598e-2f, asinP3 = 2.417951451e-2f,
                asinP4 = 4.216630880e-2f;
constexpr float pio2Hi = 1.57079637050628662109375f, pio2Lo = -4.37113900018624283e-8f,
                pio4Hi = 0.785398185253143310546875f;

float asinPolynomial(float t) { return t * (asinP0 + t * (asinP1 + t * (asinP2 + t * (asinP3 + t * asinP4)))); }

// atan(0.5), atan(1), atan(1.5), atan(inf), each as a high and a low part.
constexpr float atanHi[] = {f(4.6364760399e-01), f(7.8539812565e-01), f(9.8279368877e-01), f(1.5707962513e+00)};
constexpr float atanLo[] = {f(5.0121582440e-09), f(3.7748947079e-08), f(3.4473217170e-08), f(7.5497894159e-08)};
constexpr float atanT[] = {f(3.3333334327e-01), f(-2.0000000298e-01), f(1.4285714924e-01), f(-1.1111110449e-01),
                           f(9.0908870101e-02), f(-7.6918758452e-02), f(6.6610731184e-02), f(-5.8335702866e-02),
                           f(4.9768779427e-02), f(-3.6531571299e-02), f(1.6285819933e-02)};

constexpr float tiny = f(1.0e-30);
constexpr float piOver4 = f(7.8539818525e-01), piOver2 = f(1.5707963705e+00), pi = f(3.1415927410e+00),
                piLo = f(-8.7422776573e-08);

// tan on [-pi/4, pi/4] of x + y (y the tail of a reduced argument); odd = -1 gives -1/tan.
constexpr float tanPio4 = f(7.8539812565e-01), tanPio4Lo = f(3.7748947079e-08);
constexpr float tanT[] = {f(3.3333334327e-01), f(1.3333334029e-01), f(5.3968254477e-02), f(2.1869488060e-02),
                          f(8.8632395491e-03), f(3.5920790397e-03), f(1.4562094584e-03), f(5.8804126456e-04),
                          f(2.4646313977e-04), f(7.8179444245e-05), f(7.1407252108e-05), f(-1.8558637748e-05),
                          f(2.5907305826e-05)};

float tanKernel(float x, float y, int iy) {
    const std::int32_t hx = bitsOf(x);
    const std::int32_t ix = hx & 0x7fffffff;
    if (ix < 0x31800000) {  // |x| < 2^-28
        if (static_cast<int>(x) == 0) {
            if ((ix | (iy + 1)) == 0) return 1.0f / std::fabs(x);
            return iy == 1 ? x : -1.0f / x;
        }
    }
    const bool large = ix >= 0x3f2ca140;  // |x| >= 0.6744: tan(pi/4 - x) is the better series
    if (large) {
        if (hx < 0) {
            x = -x;
            y = -y;
        }
        const float z = tanPio4 - x;
        const float w = tanPio4Lo - y;
        x = z + w;
        y = 0.0f;
    }
    const float z = x * x;
    float w = z * z;
    // x^5 (T1 + x^2 T2 + ...) split into its even and odd powers of x^2.
    float r = tanT[1] + w * (tanT[3] + w * (tanT[5] + w * (tanT[7] + w * (tanT[9] + w * tanT[11]))));
    float v = z * (tanT[2] + w * (tanT[4] + w * (tanT[6] + w * (tanT[8] + w * (tanT[10] + w * tanT[12])))));
    float s = z * x;
    r = y + z * (s * (r + v) + y);
    r += tanT[0] * s;
    w = x + r;
    if (large) {
        v = static_cast<float>(iy);
        return static_cast<float>(1 - ((hx >> 30) & 2)) * (v - 2.0f * (x - (w * w / (w + v) - r)));
    }
    if (iy == 1) return w;
    // -1/(x + r), with the rounding of 1/w put right.
    float zHead = fromBits(bitsOf(w) & static_cast<std::int32_t>(0xfffff000));
    v = r - (zHead - x);
    const float a = -1.0f / w;
    const float t = fromBits(bitsOf(a) & static_cast<std::int32_t>(0xfffff000));
    s = 1.0f + t * zHead;
    return t + a * (s + t * v);
}

// x - n pi/2 in [-pi/4, pi/4] (a little over at the ends), and whether n is odd.
struct Reduced {
    double angle;
    bool odd;
};

constexpr double pio2 = 1.57079632679489655800e+00;

// |x| < 2^22: pi/2 in two parts, the first of 33 bits, so that n times it is exact.
Reduced reduceNear(float x) {
    constexpr double twoOverPi = 6.36619772367581382433e-01;
    constexpr double pio2First = 1.57079632673412561417e+00, pio2Rest = 6.07710050650619224932e-11;
    const double wide = x;
    const double n = std::nearbyint(wide * twoOverPi);
    return {(wide - n * pio2First) - n * pio2Rest, std::fmod(n, 2.0) != 0.0};
}

// The first 320 bits of 2/pi after the binary point.
constexpr std::uint32_t twoOverPiWords[] = {0xa2f9836e, 0x4e441529, 0xfc2757d1, 0xf534ddc0, 0xdb629599,
                                            0x3c439041, 0xfe5163ab, 0xdebbc561, 0xb7246e3a, 0x424dd2e0};

// The 32 bits of 2/pi from bit `first` on (bit 0 is worth 1/2); bits before the point are 0.
std::uint32_t twoOverPiBits(int first) {
    auto word = [](int i) -> std::uint64_t { return i >= 0 ? twoOverPiWords[i] : 0u; };
    const int i = first >= 0 ? first / 32 : -1;
    const int shift = first - 32 * i;
    return static_cast<std::uint32_t>(((word(i) << 32 | word(i + 1)) << shift) >> 32);
}

// Adds b to the pair (hi, lo) without losing what hi cannot hold.
void addExactly(double& hi, double& lo, double b) {
    const double s = hi + b;
    const double back = s - hi;
    lo += (hi - (s - back)) + (b - back);
    hi = s;
}

// |x| >= 2^22: x 2/pi modulo 2 from the pieces of 2/pi, each product exact in a double (24 bits
// by 24); a product that is an even whole number changes nothing modulo 2 and is skipped.
Reduced reduceFar(float x) {
    int exponent = 0;
    std::frexp(x, &exponent);  // |x| = m 2^exponent, m in [0.5, 1)
    double hi = 0.0, lo = 0.0;
    // 2/pi in 24-bit pieces: piece i is twoOverPiBits(24 i) >> 8, times 2^(-24 (i + 1)).
    for (int i = 0; i < 11; ++i) {
        const int scale = -24 * (i + 1);
        // x times piece i is below 2^(exponent + scale + 24); all of its bits sit at 2^(exponent
        // - 24 + scale) and above: from 2^1 upward it is even.
        if (exponent - 24 + scale >= 1) continue;
        if (exponent + scale + 24 < -80) break;
        const double piece = std::ldexp(static_cast<double>(twoOverPiBits(24 * i) >> 8), scale);
        const double product = static_cast<double>(x) * piece;
        addExactly(hi, lo, product - 2.0 * std::nearbyint(product * 0.5));
    }
    const double n = std::nearbyint(hi);
    hi -= n;
    const double fraction = hi + lo;
    const double rest = lo - (fraction - hi);
    return {fraction * pio2 + rest * pio2, std::fmod(n, 2.0) != 0.0};
}

// Sine and cosine in double precision with the desktop library's fused multiply-adds (std::fma
// is one IEEE operation on every platform, in hardware or not). An x86-64 build for the
// baseline processor calls the C library for each; where the processor has the instruction,
// the kernels below are built a second time with it inline (the same single rounding).
#if defined(__x86_64__) && !defined(__FMA__) && (defined(__GNUC__) || defined(__clang__))
#define BOXDIVE_FMA_AT_RUN_TIME 1
#endif

struct LibraryFma {
    [[gnu::always_inline]] static double fma(double a, double b, double c) { return std::fma(a, b, c); }
};
// Inline only where inlined into code built for the instruction; elsewhere, a call.
struct BuiltinFma {
    [[gnu::always_inline]] static double fma(double a, double b, double c) { return __builtin_fma(a, b, c); }
};
struct SinCosTerms {
    double sign[4];
    double c0, c1, c2, c3, c4;  // cos x = c0 + c1 x^2 + ... (negated in the second set)
    double s1, s2, s3;          // sin x = x + s1 x^3 + s2 x^5 + s3 x^7
};
constexpr SinCosTerms sinCosTerms[2] = {
    {{1.0, -1.0, -1.0, 1.0},
     0x1p0,
     -0x1.ffffffd0c621cp-2,
     0x1.55553e1068f19p-5,
     -0x1.6c087e89a359dp-10,
     0x1.99343027bf8c3p-16,
     -0x1.555545995a603p-3,
     0x1.1107605230bc4p-7,
     -0x1.994eb3774cf24p-13},
    {{1.0, -1.0, -1.0, 1.0},
     -0x1p0,
     0x1.ffffffd0c621cp-2,
     -0x1.55553e1068f19p-5,
     0x1.6c087e89a359dp-10,
     -0x1.99343027bf8c3p-16,
     -0x1.555545995a603p-3,
     0x1.1107605230bc4p-7,
     -0x1.994eb3774cf24p-13},
};
constexpr double halfPiInverseTimes2To24 = 0x1.45F306DC9C883p+23, halfPi = 0x1.921FB54442D18p0;
constexpr double twoPiOver2To64 = 0x1.921FB54442D18p-62;

// The sign, exponent and first three fraction bits, for comparing magnitudes coarsely.
std::uint32_t top12(float x) { return (static_cast<std::uint32_t>(bitsOf(x)) >> 20) & 0x7ff; }

// The sine polynomial of x (x2 = x^2) for an even quadrant n, the cosine's for an odd one.
template <class Fma>
[[gnu::always_inline]] inline float sinCosPolynomial(double x, double x2, const SinCosTerms& p, int n) {
    if ((n & 1) == 0) {
        const double x3 = x * x2;
        const double s1 = Fma::fma(x2, p.s3, p.s2);
        const double x7 = x3 * x2;
        const double s = Fma::fma(x3, p.s1, x);
        return static_cast<float>(Fma::fma(x7, s1, s));
    }
    const double x4 = x2 * x2;
    const double c2 = Fma::fma(x2, p.c4, p.c3);
    const double c1 = Fma::fma(x2, p.c1, p.c0);
    const double x6 = x4 * x2;
    const double c = Fma::fma(x4, p.c2, c1);
    return static_cast<float>(Fma::fma(x6, c2, c));
}

// |x| < 120: x - n pi/2 in one step, n from x 2/pi scaled so its rounding sits in bits 24 up.
template <class Fma>
[[gnu::always_inline]] inline double reduceSinCosNear(double x, int& n) {
    const double r = x * halfPiInverseTimes2To24;
    n = (static_cast<std::int32_t>(r) + 0x800000) >> 24;
    return Fma::fma(-static_cast<double>(n), halfPi, x);
}

// |x| >= 120: the mantissa times 96 bits of 4/pi chosen by the exponent, in integers; the quadrant
// is in the top two bits of the 64-bit result, the rest is the fraction.
double reduceSinCosFar(std::uint32_t bits, int& n) {
    const int first = 8 * static_cast<int>((bits >> 26) & 15) - 24;
    const int shift = (bits >> 23) & 7;
    const std::uint32_t m = ((bits & 0xffffff) | 0x800000) << shift;
    std::uint64_t r0 = static_cast<std::uint32_t>(m * twoOverPiBits(first));
    const std::uint64_t r1 = static_cast<std::uint64_t>(m) * twoOverPiBits(first + 32);
    const std::uint64_t r2 = static_cast<std::uint64_t>(m) * twoOverPiBits(first + 64);
    r0 = (r2 >> 32) | (r0 << 32);
    r0 += r1;
    const std::uint64_t quadrant = (r0 + (std::uint64_t{1} << 61)) >> 62;
    r0 -= quadrant << 62;
    n = static_cast<int>(quadrant);
    return static_cast<double>(static_cast<std::int64_t>(r0)) * twoPiOver2To64;
}

// y as the polynomials take it: reduced to [-pi/4, pi/4] and signed for its quadrant n, with
// its square and the set of terms for that quadrant.
struct SinCosArgument {
    double x = 0.0, x2 = 0.0;
    const SinCosTerms* terms = &sinCosTerms[0];
    int n = 0;
};

enum class SinCosCase { polynomial, tinyArgument, notFinite };

template <class Fma>
[[gnu::always_inline]] inline SinCosCase reduceSinCos(float y, SinCosArgument& a) {
    const double x = y;
    if (top12(y) < top12(0x1.921FB6p-1f)) {  // below about pi/4
        if (top12(y) < top12(0x1p-12f)) return SinCosCase::tinyArgument;
        a = {x, x * x, &sinCosTerms[0], 0};
        return SinCosCase::polynomial;
    }
    int n = 0;
    double r = 0.0;
    int quadrant = 0;
    if (top12(y) < top12(120.0f)) {
        r = reduceSinCosNear<Fma>(x, n);
        quadrant = n;
    } else if (top12(y) < top12(std::numeric_limits<float>::infinity())) {
        const auto bits = static_cast<std::uint32_t>(bitsOf(y));
        r = reduceSinCosFar(bits, n);
        quadrant = n + static_cast<int>(bits >> 31);
    } else {
        return SinCosCase::notFinite;
    }
    const SinCosTerms& p = sinCosTerms[(quadrant & 2) ? 1 : 0];
    a = {r * p.sign[quadrant & 3], r * r, &p, n};
    return SinCosCase::polynomial;
}

// cos y is the polynomial of the next quadrant: cos y = sin(y + pi/2).
template <class Fma>
[[gnu::always_inline]] inline float sinWith(float y) {
    SinCosArgument a;
    switch (reduceSinCos<Fma>(y, a)) {
        case SinCosCase::tinyArgument: return y;
        case SinCosCase::notFinite: return (y - y) / (y - y);
        default: return sinCosPolynomial<Fma>(a.x, a.x2, *a.terms, a.n);
    }
}

template <class Fma>
[[gnu::always_inline]] inline float cosWith(float y) {
    SinCosArgument a;
    switch (reduceSinCos<Fma>(y, a)) {
        case SinCosCase::tinyArgument: return 1.0f;
        case SinCosCase::notFinite: return (y - y) / (y - y);
        default: return sinCosPolynomial<Fma>(a.x, a.x2, *a.terms, a.n ^ 1);
    }
}

template <class Fma>
[[gnu::always_inline]] inline void sinCosWith(float y, float& sine, float& cosine) {
    SinCosArgument a;
    switch (reduceSinCos<Fma>(y, a)) {
        case SinCosCase::tinyArgument:
            sine = y;
            cosine = 1.0f;
            return;
        case SinCosCase::notFinite: sine = cosine = (y - y) / (y - y); return;
        default:
            sine = sinCosPolynomial<Fma>(a.x, a.x2, *a.terms, a.n);
            cosine = sinCosPolynomial<Fma>(a.x, a.x2, *a.terms, a.n ^ 1);
    }
}

#if BOXDIVE_FMA_AT_RUN_TIME
bool processorHasFma() {
    __builtin_cpu_init();  // it may be asked before the run-time library's own start-up has run
    return __builtin_cpu_supports("fma");
}
// Read before it is set (by another file's start-up): false, the library's calls, the same bits.
const bool hardwareFma = processorHasFma();

[[gnu::target("fma")]] float sinHardware(float y) { return sinWith<BuiltinFma>(y); }
[[gnu::target("fma")]] float cosHardware(float y) { return cosWith<BuiltinFma>(y); }
[[gnu::target("fma")]] void sinCosHardware(float y, float& sine, float& cosine) {
    sinCosWith<BuiltinFma>(y, sine, cosine);
}
#endif

}  // namespace

float sin(float y) {
#if BOXDIVE_FMA_AT_RUN_TIME
    if (hardwareFma) return sinHardware(y);
#endif
    return sinWith<LibraryFma>(y);
}

float cos(float y) {
#if BOXDIVE_FMA_AT_RUN_TIME
    if (hardwareFma) return cosHardware(y);
#endif
    return cosWith<LibraryFma>(y);
}

void sinCos(float y, float& sine, float& cosine) {
#if BOXDIVE_FMA_AT_RUN_TIME
    if (hardwareFma) return sinCosHardware(y, sine, cosine);
#endif
    sinCosWith<LibraryFma>(y, sine, cosine);
}

float asin(float x) {
    const std::int32_t hx = bitsOf(x);
    const std::int32_t ix = hx & 0x7fffffff;
    if (ix == 0x3f800000) return x * pio2Hi + x * pio2Lo;  // +-pi/2
    if (ix > 0x3f800000) return (x - x) / (x - x);         // |x| > 1, or NaN
    if (ix < 0x3f000000) {                                 // |x| < 0.5
        if (ix < 0x32000000) return x;                     // |x| < 2^-27
        return x + x * asinPolynomial(x * x);
    }
    // 0.5 <= |x| < 1: asin(x) = pi/2 - 2 asin(sqrt((1 - |x|) / 2)).
    float t = (1.0f - std::fabs(x)) * 0.5f;
    float p = asinPolynomial(t);
    const float s = std::sqrt(t);
    if (ix >= 0x3F79999A) {  // |x| > 0.975
        t = pio2Hi - (2.0f * (s + s * p) - pio2Lo);
    } else {
        const float w = fromBits(bitsOf(s) & static_cast<std::int32_t>(0xfffff000));
        const float c = (t - w * w) / (s + w);
        p = 2.0f * s * p - (pio2Lo - 2.0f * c);
        const float q = pio4Hi - 2.0f * w;
        t = pio4Hi - (p - q);
    }
    return hx > 0 ? t : -t;
}

float atan(float x) {
    const std::int32_t hx = bitsOf(x);
    const std::int32_t ix = hx & 0x7fffffff;
    if (ix >= 0x4c000000) {                 // |x| >= 2^25
        if (ix > 0x7f800000) return x + x;  // NaN
        return hx > 0 ? atanHi[3] + atanLo[3] : -atanHi[3] - atanLo[3];
    }
    int id = -1;
    if (ix < 0x3ee00000) {              // |x| < 0.4375
        if (ix < 0x31000000) return x;  // |x| < 2^-29
    } else {
        x = std::fabs(x);
        if (ix < 0x3f980000) {      // |x| < 1.1875
            if (ix < 0x3f300000) {  // 7/16 <= |x| < 11/16
                id = 0;
                x = (2.0f * x - 1.0f) / (2.0f + x);
            } else {  // 11/16 <= |x| < 19/16
                id = 1;
                x = (x - 1.0f) / (x + 1.0f);
            }
        } else if (ix < 0x401c0000) {  // |x| < 2.4375
            id = 2;
            x = (x - 1.5f) / (1.0f + 1.5f * x);
        } else {  // 2.4375 <= |x| < 2^25
            id = 3;
            x = -1.0f / x;
        }
    }
    const float z = x * x;
    const float w = z * z;
    const float s1 = z * (atanT[0] + w * (atanT[2] + w * (atanT[4] + w * (atanT[6] + w * (atanT[8] + w * atanT[10])))));
    const float s2 = w * (atanT[1] + w * (atanT[3] + w * (atanT[5] + w * (atanT[7] + w * atanT[9]))));
    if (id < 0) return x - x * (s1 + s2);
    const float r = atanHi[id] - ((x * (s1 + s2) - atanLo[id]) - x);
    return hx < 0 ? -r : r;
}

float atan2(float y, float x) {
    const std::int32_t hx = bitsOf(x), hy = bitsOf(y);
    const std::int32_t ix = hx & 0x7fffffff, iy = hy & 0x7fffffff;
    if (ix > 0x7f800000 || iy > 0x7f800000) return x + y;  // NaN
    if (hx == 0x3f800000) return atan(y);                  // x = 1
    const int m = ((hy >> 31) & 1) | ((hx >> 30) & 2);     // 2 * sign(x) + sign(y)
    if (iy == 0) {
        switch (m) {
            case 0:
            case 1: return y;
            case 2: return pi + tiny;
            default: return -pi - tiny;
        }
    }
    if (ix == 0) return hy < 0 ? -piOver2 - tiny : piOver2 + tiny;
    if (ix == 0x7f800000) {
        if (iy == 0x7f800000) {
            switch (m) {
                case 0: return piOver4 + tiny;
                case 1: return -piOver4 - tiny;
                case 2: return 3.0f * piOver4 + tiny;
                default: return -3.0f * piOver4 - tiny;
            }
        }
        switch (m) {
            case 0: return 0.0f;
            case 1: return -0.0f;
            case 2: return pi + tiny;
            default: return -pi - tiny;
        }
    }
    if (iy == 0x7f800000) return hy < 0 ? -piOver2 - tiny : piOver2 + tiny;

    const std::int32_t k = (iy - ix) >> 23;
    float z;
    if (k > 60)
        z = piOver2 + 0.5f * piLo;  // |y/x| > 2^60
    else if (hx < 0 && k < -60)
        z = 0.0f;  // |y|/x < -2^60
    else
        z = atan(std::fabs(y / x));
    switch (m) {
        case 0: return z;
        case 1: return -z;
        case 2: return pi - (z - piLo);
        default: return (z - piLo) - pi;
    }
}

float tan(float x) {
    const std::int32_t ix = bitsOf(x) & 0x7fffffff;
    if (ix <= 0x3f490fda) return tanKernel(x, 0.0f, 1);  // |x| <= pi/4
    if (ix >= 0x7f800000) return x - x;                  // infinite or NaN
    const Reduced r = ix < 0x4a800000 ? reduceNear(x) : reduceFar(x);
    const float head = static_cast<float>(r.angle);
    const float tail = static_cast<float>(r.angle - static_cast<double>(head));
    return tanKernel(head, tail, r.odd ? -1 : 1);
}

}  // namespace bd::floatMath
