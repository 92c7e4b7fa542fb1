// Every backend of the wide type gives, lane by lane, the bits of the one scalar operation it
// stands for, on the values where backends part ways if any does: signed zeros, infinities,
// NaNs, subnormals, and results that round.
#include "platform/core/wide.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

using bd::Float4;

// Comparing bits separates -0 from 0, which == treats as equal.
std::uint32_t bitsOf(float f) { return std::bit_cast<std::uint32_t>(f); }

// Equal bits, or both NaN: a NaN's payload is the one thing a backend may choose.
void expectSame(float expected, float got, const char* what, float a, float b) {
    // Tested first, because a NaN expected value need not match the result's bits.
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(got)) << what << "(" << a << ", " << b << ")";
        return;
    }
    EXPECT_EQ(bitsOf(expected), bitsOf(got)) << what << "(" << a << ", " << b << ") = " << got << ", not " << expected;
}

// Fifteen values, built once on first use. The literal 16777217 has no float of its own and is
// stored as 16777216; adding 1 to that has to round again.
const std::vector<float>& awkwardValues() {
    static const std::vector<float> values = {0.0f,
                                              -0.0f,
                                              1.0f,
                                              -1.0f,
                                              0.1f,
                                              1.0f / 3.0f,
                                              -2.5f,
                                              16777217.0f,
                                              1e-40f,  // subnormal
                                              -1e-45f,
                                              std::numeric_limits<float>::max(),
                                              std::numeric_limits<float>::min(),
                                              std::numeric_limits<float>::infinity(),
                                              -std::numeric_limits<float>::infinity(),
                                              std::numeric_limits<float>::quiet_NaN()};
    return values;
}

TEST(Wide, EveryLaneIsTheScalarOperationToTheBit) {
    // A wide operation beside the scalar one that defines its result for a single lane.
    struct Case {
        const char* name;
        Float4 (*wide)(Float4, Float4);
        float (*scalar)(float, float);
    };
    // The scalar min and max fix the awkward cases: when the comparison is false the second
    // operand is the answer. So min(0, -0) is -0, and a NaN on either side gives b. The sqrt row
    // ignores its second operand.
    const Case cases[] = {
        {"+", [](Float4 a, Float4 b) { return a + b; }, [](float a, float b) { return a + b; }},
        {"-", [](Float4 a, Float4 b) { return a - b; }, [](float a, float b) { return a - b; }},
        {"*", [](Float4 a, Float4 b) { return a * b; }, [](float a, float b) { return a * b; }},
        {"/", [](Float4 a, Float4 b) { return a / b; }, [](float a, float b) { return a / b; }},
        {"min", [](Float4 a, Float4 b) { return min(a, b); }, [](float a, float b) { return a < b ? a : b; }},
        {"max", [](Float4 a, Float4 b) { return max(a, b); }, [](float a, float b) { return a > b ? a : b; }},
        {"sqrt", [](Float4 a, Float4) { return sqrt(a); }, [](float a, float) { return std::sqrt(a); }},
    };
    const auto& values = awkwardValues();
    for (const Case& c : cases)
        for (float a : values)
            for (std::size_t j = 0; j < values.size(); j += 4) {
                // Four different right-hand sides at once, so a lane mixed up shows too.
                float b[4];
                // The index wraps: with 15 values the last group starts at 12 and takes 12, 13, 14
                // and 0, so no value is missed on the right-hand side.
                for (int k = 0; k < 4; ++k) b[k] = values[(j + k) % values.size()];
                const Float4 out = c.wide(Float4::splat(a), Float4::set(b[0], b[1], b[2], b[3]));
                for (int k = 0; k < 4; ++k) expectSame(c.scalar(a, b[k]), out.lane(k), c.name, a, b[k]);
            }
}

TEST(Wide, ComparisonsGiveWholeLanesThatSelectAndSignsRead) {
    // The wide comparison returns a mask in a Float4, the scalar one a plain bool to hold it
    // against.
    struct Case {
        const char* name;
        Float4 (*wide)(Float4, Float4);
        bool (*scalar)(float, float);
    };
    // sameBits parts from == in two places: 0 and -0 are equal but differ in bits, while a NaN is
    // unequal to itself but has the same bits.
    const Case cases[] = {
        {"==", [](Float4 a, Float4 b) { return a == b; }, [](float a, float b) { return a == b; }},
        {"!=", [](Float4 a, Float4 b) { return a != b; }, [](float a, float b) { return a != b; }},
        {"<", [](Float4 a, Float4 b) { return a < b; }, [](float a, float b) { return a < b; }},
        {"<=", [](Float4 a, Float4 b) { return a <= b; }, [](float a, float b) { return a <= b; }},
        {">", [](Float4 a, Float4 b) { return a > b; }, [](float a, float b) { return a > b; }},
        {">=", [](Float4 a, Float4 b) { return a >= b; }, [](float a, float b) { return a >= b; }},
        {"sameBits", [](Float4 a, Float4 b) { return sameBits(a, b); },
         [](float a, float b) { return bitsOf(a) == bitsOf(b); }},
    };
    const auto& values = awkwardValues();
    // Two ordinary numbers, unlike any of the operands, so a wrong pick by select is plain to see.
    const Float4 yes = Float4::splat(7.0f), no = Float4::splat(-3.0f);
    for (const Case& c : cases)
        for (float a : values)
            for (std::size_t j = 0; j < values.size(); ++j) {
                float b[4];
                // The start moves on by one each time, not by four, so each value passes through
                // all four lanes.
                for (int k = 0; k < 4; ++k) b[k] = values[(j + k) % values.size()];
                const Float4 mask = c.wide(Float4::splat(a), Float4::set(b[0], b[1], b[2], b[3]));
                const Float4 picked = select(mask, yes, no);
                unsigned expected = 0;
                for (int k = 0; k < 4; ++k) {
                    const bool holds = c.scalar(a, b[k]);
                    // Lane 0 goes to bit 0: a mask holding in lanes 0 and 2 gives 0b0101.
                    expected |= unsigned(holds) << k;
                    // Compared as bits because a lane of all ones reads as a NaN, which equals
                    // nothing.
                    EXPECT_EQ(bitsOf(mask.lane(k)), holds ? 0xffffffffu : 0u) << c.name << " lane " << k;
                    EXPECT_EQ(picked.lane(k), holds ? 7.0f : -3.0f) << c.name << " lane " << k;
                }
                EXPECT_EQ(signs(mask), expected) << c.name << "(" << a << ")";
            }
}

TEST(Wide, LanesStoredAsShortsAreTruncatedHeldInRangeAndANaNIsZero) {
    // A copy, since more values are added for this test and the shared list is constant.
    std::vector<float> values = awkwardValues();
    // Around the ends of the range and of the conversion's own (2^31).
    for (float v : {0.99999994f, -0.99999994f, 2.5f, -2.5f, 32766.998f, 32767.0f, 32767.5f, 32768.0f, -32767.998f,
                    -32768.0f, -32768.5f, -32769.0f, 2147483520.0f, 2147483648.0f, -2147483648.0f, -2147483904.0f,
                    -std::numeric_limits<float>::quiet_NaN()})
        values.push_back(v);
    auto expected = [](float x) {
        // A NaN must be caught before the cast: clamp would pass it through, and converting it to
        // an integer is undefined.
        if (std::isnan(x)) return std::int16_t{0};
        // Truncates first, then clamps: 32767.5 gives 32767, -32768.5 gives -32768, and infinities
        // end at the limits. A double holds both limits and each float exactly.
        return static_cast<std::int16_t>(std::clamp(std::trunc(static_cast<double>(x)), -32768.0, 32767.0));
    };
    for (std::size_t j = 0; j < values.size(); ++j) {
        float in[4];
        for (int k = 0; k < 4; ++k) in[k] = values[(j + k) % values.size()];
        // At an odd address, and nothing written on either side.
        std::int16_t out[6] = {5, 5, 5, 5, 5, 5};
        // Fills the middle four shorts; the fives at either end show a write that goes too far.
        Float4::set(in[0], in[1], in[2], in[3]).storeInt16(out + 1);
        EXPECT_EQ(out[0], 5);
        EXPECT_EQ(out[5], 5);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(out[k + 1], expected(in[k])) << "storeInt16(" << in[k] << ") lane " << k;
    }
}

TEST(Wide, BitsAndLanesMoveAsWritten) {
    const Float4 a = Float4::set(1.0f, 2.0f, 3.0f, 4.0f), b = Float4::set(5.0f, 6.0f, 7.0f, 8.0f);
    auto lanes = [](Float4 v) { return std::vector<float>{v.lane(0), v.lane(1), v.lane(2), v.lane(3)}; };
    // The first two indices pick from a and the last two from b: a[3], a[0], b[1], b[2].
    EXPECT_EQ(lanes(Float4::shuffle<3, 0, 1, 2>(a, b)), (std::vector<float>{4, 1, 6, 7}));
    EXPECT_EQ(lanes(Float4::broadcast<2>(a)), (std::vector<float>{3, 3, 3, 3}));
    // r2 is (6,8,10,12) and r3 is (4,4,4,4), so after the transpose r0 holds the first lane of
    // each: 1, 5, 6, 4.
    Float4 r0 = a, r1 = b, r2 = a + b, r3 = b - a;
    transpose(r0, r1, r2, r3);
    EXPECT_EQ(lanes(r0), (std::vector<float>{1, 5, 6, 4}));
    EXPECT_EQ(lanes(r3), (std::vector<float>{4, 8, 12, 4}));

    const Float4 m = Float4::setBits(0xffffffffu, 0u, 0x80000000u, 0x7fffffffu);
    // The top bit is set in lanes 0 and 2 only; 0x7fffffff has every bit but that one.
    EXPECT_EQ(signs(m), 0b0101u);
    EXPECT_EQ(bitsOf((m & Float4::splat(-2.0f)).lane(3)), bitsOf(2.0f));  // the sign cleared
    // andNot inverts its first operand: lane 2 becomes 0x7fffffff, which strips the sign from -2.
    EXPECT_EQ(bitsOf(andNot(m, Float4::splat(-2.0f)).lane(2)), bitsOf(2.0f));
    // Lane 2 of m is the sign bit alone, so the exclusive or just negates.
    EXPECT_EQ(bitsOf((m ^ Float4::splat(1.0f)).lane(2)), bitsOf(-1.0f));
    EXPECT_EQ(bitsOf((m | Float4::zero()).lane(1)), 0u);

    const float three[3] = {0.5f, -4.0f, 9.0f};
    EXPECT_EQ(lanes(Float4::load3(three)), (std::vector<float>{0.5f, -4.0f, 9.0f, 0.0f}));
    // With one argument this is the squared length of the first three lanes: 0.25 + 16 + 81 =
    // 97.25.
    EXPECT_EQ(bd::dot3(Float4::load3(three)), (0.5f * 0.5f + 16.0f) + 81.0f);
    // Two lanes in and out, the rest zeros, and nothing written past the second.
    const float two[3] = {-0.0f, 1e-40f, 7.0f};
    const Float4 pair = Float4::load2(two);
    EXPECT_EQ(bitsOf(pair.lane(0)), bitsOf(-0.0f));
    // A subnormal must come through a load unchanged, not flushed to zero.
    EXPECT_EQ(bitsOf(pair.lane(1)), bitsOf(1e-40f));
    EXPECT_EQ(bitsOf(pair.lane(2)), 0u);
    EXPECT_EQ(bitsOf(pair.lane(3)), 0u);
    float kept[3] = {5.0f, 5.0f, 5.0f};
    Float4::set(-0.0f, -2.0f, 3.0f, 4.0f).store2(kept);
    EXPECT_EQ(bitsOf(kept[0]), bitsOf(-0.0f));
    EXPECT_EQ(kept[1], -2.0f);
    EXPECT_EQ(kept[2], 5.0f);
    std::uint32_t words[4] = {1, 2, 3, 4};
    // Read and written back in place. As floats these small integers are subnormals, so the move
    // must carry raw bits.
    Float4::loadBitsUnaligned(words).storeBitsUnaligned(words);
    EXPECT_EQ(words[3], 4u);
}

// The build names the backend it asked for: a plain build that silently took the native one
// would hold the native game's traces against themselves.
TEST(Wide, TheBackendIsTheOneTheBuildAskedFor) { EXPECT_STREQ(bd::wideBackend, BOXDIVE_WIDE_EXPECTED); }

}  // namespace
