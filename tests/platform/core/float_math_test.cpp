// The engine's own float functions give the same bits on every platform, and they are the bits
// the desktop's traces were made with: arguments the game passes where the desktop's and the
// browser's C libraries round apart (the expected value is the desktop's), the branch edges
// of each routine, and the signed zeros, infinities and NaNs. The browser build runs this
// file too (tests/web/run).
#include "platform/core/float_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

namespace fm = bd::floatMath;

std::uint32_t bitsOf(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

constexpr float inf = std::numeric_limits<float>::infinity();
constexpr float nan = std::numeric_limits<float>::quiet_NaN();

struct Case {
    const char* name;
    float (*f)(float, float);
    float a, b;
    float expected;
};

float sin1(float a, float) { return fm::sin(a); }
float cos1(float a, float) { return fm::cos(a); }
float asin1(float a, float) { return fm::asin(a); }
float atan1(float a, float) { return fm::atan(a); }
float tan1(float a, float) { return fm::tan(a); }
float atan2of(float y, float x) { return fm::atan2(y, x); }

const Case cases[] = {
    // The moving TNT and the camera's orbit, where the two libraries' last bits differ (the
    // second and fourth reduced from bits of 2/pi, past 120).
    {"sin", sin1, 0x1.35f874p+3f, 0, -0x1.090838p-2f},
    {"sin", sin1, 0x1.4c8dd8p+7f, 0, 0x1.cda7f6p-3f},
    {"cos", cos1, 0x1.b0a3d6p-1f, 0, 0x1.53d498p-1f},
    {"cos", cos1, 0x1.76f46p+0f, 0, 0x1.b1e48ap-4f},
    // Each branch and quadrant: tiny, below pi/4, the one-step reduction up to 120, beyond.
    {"sin", sin1, 1e-5f, 0, 1e-5f},
    {"cos", cos1, 1e-5f, 0, 1.0f},
    {"sin", sin1, 0.0f, 0, 0.0f},
    {"sin", sin1, -0.0f, 0, -0.0f},
    {"cos", cos1, -0.0f, 0, 1.0f},
    {"sin", sin1, 0.5f, 0, 0x1.eaee88p-2f},
    {"cos", cos1, 0.74f, 0, 0x1.7a188cp-1f},
    {"sin", sin1, 0.76f, 0, 0x1.60ba5p-1f},
    {"cos", cos1, 2.0f, 0, -0x1.aa2266p-2f},
    {"sin", sin1, 3.5f, 0, -0x1.6733b8p-2f},
    {"cos", cos1, 5.0f, 0, 0x1.227858p-2f},
    {"sin", sin1, -1.0f, 0, -0x1.aed548p-1f},
    {"cos", cos1, 119.9f, 0, 0x1.bc749ap-1f},
    {"sin", sin1, 120.0f, 0, 0x1.2945dep-1f},
    {"cos", cos1, 1e10f, 0, 0x1.bf098ap-1f},
    {"sin", sin1, -3e38f, 0, -0x1.bff388p-1f},
    {"cos", cos1, -3e38f, 0, -0x1.efeaf8p-2f},
    {"sin", sin1, inf, 0, nan},
    {"cos", cos1, nan, 0, nan},

    // The camera's pitch, where the two libraries' last bits differ.
    {"asin", asin1, 0x1.23d6bep-1f, 0, 0x1.368794p-1f},
    {"asin", asin1, 0x1.2217cap-1f, 0, 0x1.34686p-1f},
    {"asin", asin1, 0x1.15afeap-1f, 0, 0x1.257fd4p-1f},
    {"asin", asin1, 0x1.0614e2p-1f, 0, 0x1.13221cp-1f},
    // Each branch: tiny, the series, the half-angle form and its last stretch near 1.
    {"asin", asin1, 1e-30f, 0, 1e-30f},
    {"asin", asin1, 0.25f, 0, 0x1.02be9cp-2f},
    {"asin", asin1, 0x1.fffffap-2f, 0, 0x1.0c152p-1f},
    {"asin", asin1, 0.5f, 0, 0x1.0c1524p-1f},
    {"asin", asin1, -0x1.666666p-1f, 0, -0x1.8d00e6p-1f},
    {"asin", asin1, 0x1.f33334p-1f, 0, 0x1.58c2b8p+0f},
    {"asin", asin1, 0x1.fffffep-1f, 0, 0x1.920914p+0f},
    {"asin", asin1, 1.0f, 0, 0x1.921fb6p+0f},
    {"asin", asin1, -1.0f, 0, -0x1.921fb6p+0f},
    {"asin", asin1, 0.0f, 0, 0.0f},
    {"asin", asin1, -0.0f, 0, -0.0f},
    {"asin", asin1, 0x1.000002p+0f, 0, nan},
    {"asin", asin1, nan, 0, nan},

    // The camera's yaw and roll, where the libraries differ.
    {"atan2", atan2of, -0x1.27b354p-2f, 0x1.ea3022p-1f, -0x1.2bf8f4p-2f},
    {"atan2", atan2of, 0x1.49bb9ep-2f, 0x1.e4badcp-1f, 0x1.4fb6ecp-2f},
    {"atan2", atan2of, -0x1.b8f3c2p-3f, 0x1.75af04p-1f, -0x1.25c062p-2f},
    {"atan2", atan2of, -0x1.c7a4c4p-1f, -0x1.d30baap-2f, -0x1.05afp+1f},
    {"atan2", atan2of, -0x1.e0fa68p-1f, 0x1.5f0594p-2f, -0x1.388d4cp+0f},
    // Quadrants, axes, signed zeros, infinities, ratios past 2^60.
    {"atan2", atan2of, 0.5f, 1.0f, 0x1.dac67p-2f},
    {"atan2", atan2of, 3.0f, -4.0f, 0x1.3fc178p+1f},
    {"atan2", atan2of, -3.0f, -4.0f, -0x1.3fc178p+1f},
    {"atan2", atan2of, 0.0f, -0.0f, 0x1.921fb6p+1f},
    {"atan2", atan2of, -0.0f, -1.0f, -0x1.921fb6p+1f},
    {"atan2", atan2of, -0.0f, 1.0f, -0.0f},
    {"atan2", atan2of, 1.0f, 0.0f, 0x1.921fb6p+0f},
    {"atan2", atan2of, -1.0f, -0.0f, -0x1.921fb6p+0f},
    {"atan2", atan2of, inf, inf, 0x1.921fb6p-1f},
    {"atan2", atan2of, -inf, -inf, -0x1.2d97c8p+1f},
    {"atan2", atan2of, inf, -inf, 0x1.2d97c8p+1f},
    {"atan2", atan2of, 1.0f, inf, 0.0f},
    {"atan2", atan2of, -1.0f, -inf, -0x1.921fb6p+1f},
    {"atan2", atan2of, inf, 3.0f, 0x1.921fb6p+0f},
    {"atan2", atan2of, 1e30f, 1e-30f, 0x1.921fb6p+0f},
    {"atan2", atan2of, 1e-30f, -1e30f, 0x1.921fb6p+1f},
    {"atan2", atan2of, -1e-30f, 1e30f, -0.0f},
    {"atan2", atan2of, nan, 1.0f, nan},
    {"atan2", atan2of, 1.0f, nan, nan},

    // Where the libraries' arctangents part, and each of its reductions.
    {"atan", atan1, 0x1.0138f2p-3f, 0, 0x1.ffc3e2p-4f},
    {"atan", atan1, 0x1.149a46p-3f, 0, 0x1.12f06p-3f},
    {"atan", atan1, 1e-30f, 0, 1e-30f},
    {"atan", atan1, 0.4375f, 0, 0x1.a64eecp-2f},
    {"atan", atan1, 0.6875f, 0, 0x1.345f02p-1f},
    {"atan", atan1, 1.1875f, 0, 0x1.bde70ep-1f},
    {"atan", atan1, 2.4375f, 0, 0x1.2e7572p+0f},
    {"atan", atan1, -3.0f, 0, -0x1.3fc176p+0f},
    {"atan", atan1, 0x1p+25f, 0, 0x1.921fb6p+0f},
    {"atan", atan1, -inf, 0, -0x1.921fb6p+0f},
    {"atan", atan1, nan, 0, nan},

    // The camera's half angle, 30 degrees: the libraries differ there.
    {"tan", tan1, 0x1.0c1524p-1f, 0, 0x1.279a76p-1f},
    {"tan", tan1, 0.0f, 0, 0.0f},
    {"tan", tan1, -0.0f, 0, -0.0f},
    {"tan", tan1, 1e-30f, 0, 1e-30f},
    {"tan", tan1, 0x1.666666p-1f, 0, 0x1.af406cp-1f},
    {"tan", tan1, 0x1.921fb4p-1f, 0, 0x1.fffffep-1f},
    // Reduced by pi/2 in double precision, and from the bits of 2/pi past 2^22.
    {"tan", tan1, 0x1.921fb6p-1f, 0, 1.0f},
    {"tan", tan1, 1.0f, 0, 0x1.8eb246p+0f},
    {"tan", tan1, -2.0f, 0, 0x1.17af62p+1f},
    {"tan", tan1, 0x1.921fb6p+0f, 0, -0x1.5d1494p+24f},
    {"tan", tan1, 100.0f, 0, -0x1.2ca74ep-1f},
    {"tan", tan1, 0x1.312dp+22f, 0, 0x1.2240ccp+2f},
    {"tan", tan1, 0x1.2a05f2p+33f, 0, -0x1.1dep-1f},
    {"tan", tan1, -0x1.c363ccp+127f, 0, 0x1.ce7a5ap+0f},
    {"tan", tan1, inf, 0, nan},
    {"tan", tan1, nan, 0, nan},
};

TEST(FloatMath, TheSameBitsOnEveryPlatform) {
    for (const Case& c : cases) {
        const float got = c.f(c.a, c.b);
        if (std::isnan(c.expected)) {
            EXPECT_TRUE(std::isnan(got)) << c.name << "(" << c.a << ", " << c.b << ") = " << got;
            continue;
        }
        EXPECT_EQ(bitsOf(got), bitsOf(c.expected))
            << c.name << std::hexfloat << "(" << c.a << ", " << c.b << ") = " << got << ", not " << c.expected;
    }
}

TEST(FloatMath, SinCosIsSinAndCosInOne) {
    for (float x : {0.0f, 1e-5f, 0.5f, 0.8f, -2.0f, 3.5f, 100.0f, 119.99f, 120.0f, -1e10f, 3e38f}) {
        float s = 0.0f, c = 0.0f;
        fm::sinCos(x, s, c);
        EXPECT_EQ(bitsOf(s), bitsOf(fm::sin(x))) << x;
        EXPECT_EQ(bitsOf(c), bitsOf(fm::cos(x))) << x;
    }
    float s = 0.0f, c = 0.0f;
    fm::sinCos(nan, s, c);
    EXPECT_TRUE(std::isnan(s) && std::isnan(c));
}

// Steps between two floats of the same sign (and from +0 across to -0).
std::int64_t ulpsApart(float a, float b) {
    auto ordered = [](float f) {
        const std::int64_t i = static_cast<std::int32_t>(bitsOf(f));
        return i < 0 ? -(i & 0x7fffffff) : i;
    };
    return std::llabs(ordered(a) - ordered(b));
}

TEST(FloatMath, WithinAnUlpOfTheDoubleResultAcrossTheirRanges) {
    // A sweep in steps that land on no pattern of the routines' own.
    for (float x = -1.0f; x <= 1.0f; x += 0.0009765625f * 1.37f)
        EXPECT_LE(ulpsApart(fm::asin(x), static_cast<float>(std::asin(static_cast<double>(x)))), 1) << "asin " << x;
    for (float x = -40.0f; x <= 40.0f; x += 0.0137f) {
        EXPECT_LE(ulpsApart(fm::sin(x), static_cast<float>(std::sin(static_cast<double>(x)))), 1) << "sin " << x;
        EXPECT_LE(ulpsApart(fm::cos(x), static_cast<float>(std::cos(static_cast<double>(x)))), 1) << "cos " << x;
        EXPECT_LE(ulpsApart(fm::atan(x), static_cast<float>(std::atan(static_cast<double>(x)))), 1) << "atan " << x;
        EXPECT_LE(ulpsApart(fm::tan(x), static_cast<float>(std::tan(static_cast<double>(x)))), 1) << "tan " << x;
        const float y = 7.0f - x * 0.3f;
        EXPECT_LE(
            ulpsApart(fm::atan2(y, x), static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)))),
            1)
            << "atan2 " << y << ", " << x;
    }
    for (float x = 1e6f; x < 1e36f; x *= 3.7f) {
        EXPECT_LE(ulpsApart(fm::sin(x), static_cast<float>(std::sin(static_cast<double>(x)))), 1) << "sin " << x;
        EXPECT_LE(ulpsApart(fm::tan(x), static_cast<float>(std::tan(static_cast<double>(x)))), 1) << "tan " << x;
    }
}

}  // namespace
