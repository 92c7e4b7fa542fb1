/*
 * A small value type holds four float lanes in one register or array, and free functions and
 * friends combine two such values into a new one. The preprocessor picks a backend once; that
 * choice sets the member's type, the name string and which of three parallel blocks of inline
 * definitions is compiled, so a new operation needs a body in each block. Data comes in through
 * the loads and setters, passes through arithmetic, and leaves through the stores, lane reads or
 * sign bits. Comparisons yield masks that feed the bit operations, select and signs in place of
 * branches. The values share no state, and calls depend on each other just through the values
 * passed along.
 */
#pragma once
// Four floats side by side, worked on a lane at a time: the one home of SIMD in the engine.
// Three backends compute the same bits in every lane: SSE2, WebAssembly SIMD, and plain C++
// (any other machine, or BOXDIVE_WIDE_PLAIN to prove the other two against it). Each operation
// is a single IEEE operation per lane (no fused multiply-add, no estimate), min and max pick as
// `a < b ? a : b` does, and a comparison's lanes are all ones or all zeros.
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(BOXDIVE_WIDE_PLAIN)
// Tested first, so the request for plain C++ wins even on a machine that has SIMD. The branches
// further down test the other two names and reach the plain code through their #else.
#define BOXDIVE_WIDE_BACKEND_PLAIN 1
#elif defined(__wasm_simd128__)
#include <wasm_simd128.h>
// Comes before the SSE2 test because a WebAssembly build that emulates x86 intrinsics can define
// __SSE2__ as well; in that order it still gets the native instructions.
#define BOXDIVE_WIDE_BACKEND_WASM 1
#elif defined(__SSE2__)
#include <emmintrin.h>
#define BOXDIVE_WIDE_BACKEND_SSE2 1
#else
#define BOXDIVE_WIDE_BACKEND_PLAIN 1
#endif

namespace bd {

#if defined(BOXDIVE_WIDE_BACKEND_SSE2)
// Chosen by the same test order as the member and the definitions below, so the string names the
// code that was really compiled in.
inline constexpr const char* wideBackend = "sse2";
#elif defined(BOXDIVE_WIDE_BACKEND_WASM)
inline constexpr const char* wideBackend = "wasm-simd128";
#else
inline constexpr const char* wideBackend = "plain";
#endif

// An aggregate without constructors: the definitions below build it with braces, and a Float4
// declared without a value has indeterminate lanes. It is 16 bytes, aligned to 16, in each
// backend.
struct Float4 {
#if defined(BOXDIVE_WIDE_BACKEND_SSE2)
    __m128 v;
#elif defined(BOXDIVE_WIDE_BACKEND_WASM)
    v128_t v;
#else
    // Aligned like the vector types, so a struct holding a Float4 has the same layout whichever
    // backend is built. Being an array inside a struct, it is filled with double braces.
    alignas(16) float v[4];
#endif

    // --- making and storing
    static Float4 zero();
    static Float4 splat(float f);
    // Lanes 0 to 3.
    static Float4 set(float a, float b, float c, float d);
    // The same bit pattern in every lane, or one per lane.
    static Float4 splatBits(std::uint32_t bits);
    // The arguments are raw patterns, not numbers: 0x80000000 in a lane is a lone sign bit, so a ^
    // setBits(0x80000000u, 0, 0, 0) negates lane 0 and leaves the rest as they were.
    static Float4 setBits(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d);
    // The address must be a multiple of 16. SSE2 may fault on any other, while the WebAssembly and
    // plain bodies accept it, so a misaligned pointer can go unnoticed until an SSE2 build runs.
    static Float4 load(const float* aligned16);
    // Any float address will do, but four floats are read, so 16 bytes must be readable there.
    static Float4 loadUnaligned(const float* p);
    // No conversion takes place: an integer 1 becomes the pattern 0x00000001, a tiny denormal, and
    // not 1.0f.
    static Float4 loadBitsUnaligned(const std::uint32_t* p);
    // x, y and zeros in the last two lanes; x, y, z and a zero in the fourth lane.
    static Float4 load2(const float* p);
    // Reads just 12 bytes, so it can take the last three floats of an array without touching what
    // follows them.
    static Float4 load3(const float* p);
    void store(float* aligned16) const;
    void storeUnaligned(float* p) const;
    void storeBitsUnaligned(std::uint32_t* p) const;
    // The first two lanes only.
    void store2(float* p) const;
    // The four lanes as 16-bit integers: truncated toward zero and held within [-32768, 32767];
    // a NaN lane is 0.
    void storeInt16(std::int16_t* p) const;
    // The index must be 0 to 3 and is not checked. The SIMD backends write all four lanes to
    // memory to pick one, so first() is the cheaper read for lane 0.
    float lane(int i) const;
    float first() const;

    // --- lane by lane
    friend Float4 operator+(Float4 a, Float4 b);
    friend Float4 operator-(Float4 a, Float4 b);
    friend Float4 operator*(Float4 a, Float4 b);
    // Dividing by zero follows IEEE: 1/0 gives infinity and 0/0 gives NaN in that lane, and the
    // other lanes are unaffected.
    friend Float4 operator/(Float4 a, Float4 b);
    friend Float4 sqrt(Float4 a);
    // a < b ? a : b, and a > b ? a : b: a NaN in either lane gives b.
    friend Float4 min(Float4 a, Float4 b);
    // Equal lanes give b too, which shows with signed zeros: max(0.0f, -0.0f) is -0.0f. Swapping
    // the arguments can therefore change the result for NaNs and zeros.
    friend Float4 max(Float4 a, Float4 b);

    // --- bits
    friend Float4 operator&(Float4 a, Float4 b);
    friend Float4 operator|(Float4 a, Float4 b);
    friend Float4 operator^(Float4 a, Float4 b);
    // ~a & b
    friend Float4 andNot(Float4 a, Float4 b);
    // mask's ones from a, zeros from b (a mask's lanes are all ones or all zeros).
    friend Float4 select(Float4 mask, Float4 a, Float4 b);

    // --- comparisons: a lane of all ones where it holds (an unordered lane holds only for !=)
    friend Float4 operator==(Float4 a, Float4 b);
    friend Float4 operator!=(Float4 a, Float4 b);
    friend Float4 operator<(Float4 a, Float4 b);
    friend Float4 operator<=(Float4 a, Float4 b);
    friend Float4 operator>(Float4 a, Float4 b);
    friend Float4 operator>=(Float4 a, Float4 b);
    // The lanes whose bits are the same, as integers.
    friend Float4 sameBits(Float4 a, Float4 b);
    // Bit k: lane k's sign bit (for a mask: whether the lane holds).
    friend unsigned signs(Float4 a);

    // --- lanes moved
    // (a[i0], a[i1], b[i2], b[i3])
    template <int i0, int i1, int i2, int i3>
    static Float4 shuffle(Float4 a, Float4 b);
    // The lane number is a template argument because the SIMD shuffles need it at compile time.
    // With lanes (1, 2, 3, 4), broadcast<2> gives (3, 3, 3, 3).
    template <int i>
    static Float4 broadcast(Float4 a) {
        return shuffle<i, i, i, i>(a, a);
    }
};

// Four rows become four columns.
void transpose(Float4& r0, Float4& r1, Float4& r2, Float4& r3);
// (x*x + y*y) + z*z of the first three lanes, as glm::dot sums them.
float dot3(Float4 a);

// ------------------------------------------------------------------------------------------
#if defined(BOXDIVE_WIDE_BACKEND_SSE2)

inline Float4 Float4::zero() { return {_mm_setzero_ps()}; }
inline Float4 Float4::splat(float f) { return {_mm_set1_ps(f)}; }
// The setr form takes lane 0 first; _mm_set_ps takes the lanes in the opposite order and would
// reverse the vector.
inline Float4 Float4::set(float a, float b, float c, float d) { return {_mm_setr_ps(a, b, c, d)}; }
inline Float4 Float4::splatBits(std::uint32_t bits) { return {_mm_castsi128_ps(_mm_set1_epi32(int(bits)))}; }
inline Float4 Float4::setBits(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    return {_mm_castsi128_ps(_mm_setr_epi32(int(a), int(b), int(c), int(d)))};
}
inline Float4 Float4::load(const float* p) { return {_mm_load_ps(p)}; }
inline Float4 Float4::loadUnaligned(const float* p) { return {_mm_loadu_ps(p)}; }
inline Float4 Float4::loadBitsUnaligned(const std::uint32_t* p) {
    return {_mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)))};
}
// The two floats travel as the 64 bits of one double, which is moved and not computed with, so
// their bits survive. The load needs no alignment and clears the upper two lanes.
inline Float4 Float4::load2(const float* p) { return {_mm_castpd_ps(_mm_load_sd(reinterpret_cast<const double*>(p)))}; }
inline Float4 Float4::load3(const float* p) {
    const __m128 xy = _mm_castpd_ps(_mm_load_sd(reinterpret_cast<const double*>(p)));
    // _mm_load_ss gives (z, 0, 0, 0), and movelh places its lower half above xy: the result is (x,
    // y, z, 0).
    return {_mm_movelh_ps(xy, _mm_load_ss(p + 2))};
}
inline void Float4::store(float* p) const { _mm_store_ps(p, v); }
inline void Float4::storeUnaligned(float* p) const { _mm_storeu_ps(p, v); }
inline void Float4::storeBitsUnaligned(std::uint32_t* p) const {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_castps_si128(v));
}
inline void Float4::store2(float* p) const { _mm_storel_pi(reinterpret_cast<__m64*>(p), v); }
inline void Float4::storeInt16(std::int16_t* p) const {
    // The conversion gives 0x80000000 for a NaN and for anything past 2^31: NaNs go to 0 and
    // the top is held first; the pack holds the rest.
    const __m128 held = _mm_min_ps(_mm_and_ps(v, _mm_cmpeq_ps(v, v)), _mm_set1_ps(32767.0f));
    // Truncation drops the fraction: 2.9 becomes 2 and -2.9 becomes -2. A lane of -1e10 becomes
    // 0x80000000, the lowest 32-bit integer, which the pack then holds at -32768.
    const __m128i words = _mm_cvttps_epi32(held);
    // The pack yields eight 16-bit lanes, here the same four twice, and the low 8 bytes are what
    // gets written.
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_packs_epi32(words, words));
}
inline float Float4::lane(int i) const {
    // The alignment is required by the aligned store on the next line.
    alignas(16) float out[4];
    _mm_store_ps(out, v);
    return out[i];
}
inline float Float4::first() const { return _mm_cvtss_f32(v); }
inline Float4 operator+(Float4 a, Float4 b) { return {_mm_add_ps(a.v, b.v)}; }
inline Float4 operator-(Float4 a, Float4 b) { return {_mm_sub_ps(a.v, b.v)}; }
inline Float4 operator*(Float4 a, Float4 b) { return {_mm_mul_ps(a.v, b.v)}; }
inline Float4 operator/(Float4 a, Float4 b) { return {_mm_div_ps(a.v, b.v)}; }
inline Float4 sqrt(Float4 a) { return {_mm_sqrt_ps(a.v)}; }
// The instruction returns its second operand when a lane is NaN or both are zero, which is exactly
// a < b ? a : b, so a has to stay first.
inline Float4 min(Float4 a, Float4 b) { return {_mm_min_ps(a.v, b.v)}; }
inline Float4 max(Float4 a, Float4 b) { return {_mm_max_ps(a.v, b.v)}; }
inline Float4 operator&(Float4 a, Float4 b) { return {_mm_and_ps(a.v, b.v)}; }
inline Float4 operator|(Float4 a, Float4 b) { return {_mm_or_ps(a.v, b.v)}; }
inline Float4 operator^(Float4 a, Float4 b) { return {_mm_xor_ps(a.v, b.v)}; }
inline Float4 andNot(Float4 a, Float4 b) { return {_mm_andnot_ps(a.v, b.v)}; }
inline Float4 select(Float4 m, Float4 a, Float4 b) {
    // Works bit by bit: a lane of ones keeps a and clears b, a lane of zeros does the reverse. A
    // mask with mixed bits would blend the two patterns.
    return {_mm_or_ps(_mm_and_ps(m.v, a.v), _mm_andnot_ps(m.v, b.v))};
}
inline Float4 operator==(Float4 a, Float4 b) { return {_mm_cmpeq_ps(a.v, b.v)}; }
// Unlike the other five comparisons, this one is true for unordered lanes, so a != a marks the NaN
// lanes.
inline Float4 operator!=(Float4 a, Float4 b) { return {_mm_cmpneq_ps(a.v, b.v)}; }
inline Float4 operator<(Float4 a, Float4 b) { return {_mm_cmplt_ps(a.v, b.v)}; }
inline Float4 operator<=(Float4 a, Float4 b) { return {_mm_cmple_ps(a.v, b.v)}; }
inline Float4 operator>(Float4 a, Float4 b) { return {_mm_cmpgt_ps(a.v, b.v)}; }
inline Float4 operator>=(Float4 a, Float4 b) { return {_mm_cmpge_ps(a.v, b.v)}; }
inline Float4 sameBits(Float4 a, Float4 b) {
    // Differs from == in two cases: 0.0f and -0.0f do not match here, and a NaN matches another
    // NaN of the same pattern.
    return {_mm_castsi128_ps(_mm_cmpeq_epi32(_mm_castps_si128(a.v), _mm_castps_si128(b.v)))};
}
// Lanes (-1, 2, -0.0, 3) give 0b0101, that is 5: a negative zero counts, since the sign bit is
// read and no comparison with zero is made.
inline unsigned signs(Float4 a) { return unsigned(_mm_movemask_ps(a.v)); }
template <int i0, int i1, int i2, int i3>
inline Float4 Float4::shuffle(Float4 a, Float4 b) {
    // _MM_SHUFFLE lists the highest lane first, hence the reversed indices.
    return {_mm_shuffle_ps(a.v, b.v, _MM_SHUFFLE(i3, i2, i1, i0))};
}
inline void transpose(Float4& r0, Float4& r1, Float4& r2, Float4& r3) { _MM_TRANSPOSE4_PS(r0.v, r1.v, r2.v, r3.v); }

// ------------------------------------------------------------------------------------------
#elif defined(BOXDIVE_WIDE_BACKEND_WASM)

inline Float4 Float4::zero() { return {wasm_f32x4_splat(0.0f)}; }
inline Float4 Float4::splat(float f) { return {wasm_f32x4_splat(f)}; }
inline Float4 Float4::set(float a, float b, float c, float d) { return {wasm_f32x4_make(a, b, c, d)}; }
inline Float4 Float4::splatBits(std::uint32_t bits) { return {wasm_u32x4_splat(bits)}; }
inline Float4 Float4::setBits(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    return {wasm_u32x4_make(a, b, c, d)};
}
// The WebAssembly load works at any address, so the aligned and unaligned forms share one
// instruction.
inline Float4 Float4::load(const float* p) { return {wasm_v128_load(p)}; }
inline Float4 Float4::loadUnaligned(const float* p) { return {wasm_v128_load(p)}; }
inline Float4 Float4::loadBitsUnaligned(const std::uint32_t* p) { return {wasm_v128_load(p)}; }
inline Float4 Float4::load2(const float* p) { return {wasm_v128_load64_zero(p)}; }
inline Float4 Float4::load3(const float* p) { return {wasm_f32x4_make(p[0], p[1], p[2], 0.0f)}; }
inline void Float4::store(float* p) const { wasm_v128_store(p, v); }
inline void Float4::storeUnaligned(float* p) const { wasm_v128_store(p, v); }
inline void Float4::storeBitsUnaligned(std::uint32_t* p) const { wasm_v128_store(p, v); }
inline void Float4::store2(float* p) const { wasm_v128_store64_lane(p, v, 0); }
inline void Float4::storeInt16(std::int16_t* p) const {
    // This conversion already turns NaN into 0 and holds large values at the 32-bit limits, so the
    // clamping that SSE2 needs is absent here.
    const v128_t words = wasm_i32x4_trunc_sat_f32x4(v);
    // The signed narrowing holds each word to 16 bits: 40000 becomes 32767. Lane 0 of the 64-bit
    // view is the four results.
    wasm_v128_store64_lane(p, wasm_i16x8_narrow_i32x4(words, words), 0);
}
inline float Float4::lane(int i) const {
    alignas(16) float out[4];
    wasm_v128_store(out, v);
    return out[i];
}
inline float Float4::first() const { return wasm_f32x4_extract_lane(v, 0); }
inline Float4 operator+(Float4 a, Float4 b) { return {wasm_f32x4_add(a.v, b.v)}; }
inline Float4 operator-(Float4 a, Float4 b) { return {wasm_f32x4_sub(a.v, b.v)}; }
inline Float4 operator*(Float4 a, Float4 b) { return {wasm_f32x4_mul(a.v, b.v)}; }
inline Float4 operator/(Float4 a, Float4 b) { return {wasm_f32x4_div(a.v, b.v)}; }
inline Float4 sqrt(Float4 a) { return {wasm_f32x4_sqrt(a.v)}; }
// pmin(b, a) is a < b ? a : b, to the bit.
inline Float4 min(Float4 a, Float4 b) { return {wasm_f32x4_pmin(b.v, a.v)}; }
inline Float4 max(Float4 a, Float4 b) { return {wasm_f32x4_pmax(b.v, a.v)}; }
inline Float4 operator&(Float4 a, Float4 b) { return {wasm_v128_and(a.v, b.v)}; }
inline Float4 operator|(Float4 a, Float4 b) { return {wasm_v128_or(a.v, b.v)}; }
inline Float4 operator^(Float4 a, Float4 b) { return {wasm_v128_xor(a.v, b.v)}; }
// The intrinsic inverts its second operand, a & ~b, so the arguments are swapped to give ~a & b.
inline Float4 andNot(Float4 a, Float4 b) { return {wasm_v128_andnot(b.v, a.v)}; }
// The mask goes last in this intrinsic, though it comes first in select.
inline Float4 select(Float4 m, Float4 a, Float4 b) { return {wasm_v128_bitselect(a.v, b.v, m.v)}; }
inline Float4 operator==(Float4 a, Float4 b) { return {wasm_f32x4_eq(a.v, b.v)}; }
inline Float4 operator!=(Float4 a, Float4 b) { return {wasm_f32x4_ne(a.v, b.v)}; }
inline Float4 operator<(Float4 a, Float4 b) { return {wasm_f32x4_lt(a.v, b.v)}; }
inline Float4 operator<=(Float4 a, Float4 b) { return {wasm_f32x4_le(a.v, b.v)}; }
inline Float4 operator>(Float4 a, Float4 b) { return {wasm_f32x4_gt(a.v, b.v)}; }
inline Float4 operator>=(Float4 a, Float4 b) { return {wasm_f32x4_ge(a.v, b.v)}; }
inline Float4 sameBits(Float4 a, Float4 b) { return {wasm_i32x4_eq(a.v, b.v)}; }
inline unsigned signs(Float4 a) { return unsigned(wasm_i32x4_bitmask(a.v)); }
template <int i0, int i1, int i2, int i3>
inline Float4 Float4::shuffle(Float4 a, Float4 b) {
    // Indices 0 to 3 name lanes of a and 4 to 7 lanes of b, so the last two are shifted by 4:
    // shuffle<0, 1, 2, 3> passes 0, 1, 6, 7.
    return {wasm_i32x4_shuffle(a.v, b.v, i0, i1, i2 + 4, i3 + 4)};
}
inline void transpose(Float4& r0, Float4& r1, Float4& r2, Float4& r3) {
    // Interleaves pairs of rows first: t0 is (r0[0], r1[0], r0[1], r1[1]) and t1 the same of r2
    // and r3. All four temporaries are taken before a row is overwritten.
    const v128_t t0 = wasm_i32x4_shuffle(r0.v, r1.v, 0, 4, 1, 5);
    const v128_t t1 = wasm_i32x4_shuffle(r2.v, r3.v, 0, 4, 1, 5);
    const v128_t t2 = wasm_i32x4_shuffle(r0.v, r1.v, 2, 6, 3, 7);
    const v128_t t3 = wasm_i32x4_shuffle(r2.v, r3.v, 2, 6, 3, 7);
    // Joins 64-bit halves: the lower halves of t0 and t1 make (r0[0], r1[0], r2[0], r3[0]), the
    // first column.
    r0.v = wasm_i64x2_shuffle(t0, t1, 0, 2);
    r1.v = wasm_i64x2_shuffle(t0, t1, 1, 3);
    r2.v = wasm_i64x2_shuffle(t2, t3, 0, 2);
    r3.v = wasm_i64x2_shuffle(t2, t3, 1, 3);
}

// ------------------------------------------------------------------------------------------
#else

namespace wideDetail {
inline std::uint32_t bits(float f) {
    std::uint32_t u;
    // Copying the bytes is the defined way to see a float's bits; reading it through an integer
    // pointer would break the aliasing rules.
    std::memcpy(&u, &f, sizeof u);
    return u;
}
inline float fromBits(std::uint32_t u) {
    float f;
    std::memcpy(&f, &u, sizeof f);
    return f;
}
// As a float, all ones is a NaN, so a mask does not equal itself under ==. Masks are meant for the
// bit operations, select, signs and sameBits.
inline float mask(bool holds) { return fromBits(holds ? 0xffffffffu : 0u); }
template <class F>
inline Float4 each(Float4 a, Float4 b, F f) {
    return {{f(a.v[0], b.v[0]), f(a.v[1], b.v[1]), f(a.v[2], b.v[2]), f(a.v[3], b.v[3])}};
}
// Passes each lane to f as an integer and turns the result back into a float's bits, so the bit
// operations reuse the lane loop of each.
template <class F>
inline Float4 eachBits(Float4 a, Float4 b, F f) {
    return each(a, b, [&](float x, float y) { return fromBits(f(bits(x), bits(y))); });
}
}  // namespace wideDetail

inline Float4 Float4::zero() { return {{0.0f, 0.0f, 0.0f, 0.0f}}; }
inline Float4 Float4::splat(float f) { return {{f, f, f, f}}; }
inline Float4 Float4::set(float a, float b, float c, float d) { return {{a, b, c, d}}; }
inline Float4 Float4::splatBits(std::uint32_t u) { return splat(wideDetail::fromBits(u)); }
inline Float4 Float4::setBits(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    using wideDetail::fromBits;
    return {{fromBits(a), fromBits(b), fromBits(c), fromBits(d)}};
}
inline Float4 Float4::load(const float* p) { return {{p[0], p[1], p[2], p[3]}}; }
inline Float4 Float4::loadUnaligned(const float* p) { return {{p[0], p[1], p[2], p[3]}}; }
inline Float4 Float4::loadBitsUnaligned(const std::uint32_t* p) { return setBits(p[0], p[1], p[2], p[3]); }
inline Float4 Float4::load2(const float* p) { return {{p[0], p[1], 0.0f, 0.0f}}; }
inline Float4 Float4::load3(const float* p) { return {{p[0], p[1], p[2], 0.0f}}; }
inline void Float4::store(float* p) const { std::memcpy(p, v, sizeof v); }
inline void Float4::storeUnaligned(float* p) const { std::memcpy(p, v, sizeof v); }
inline void Float4::storeBitsUnaligned(std::uint32_t* p) const { std::memcpy(p, v, sizeof v); }
inline void Float4::store2(float* p) const { std::memcpy(p, v, 2 * sizeof(float)); }
inline void Float4::storeInt16(std::int16_t* p) const {
    for (int k = 0; k < 4; ++k) {
        const float x = v[k];
        // The order matters: a NaN fails both range tests and would reach the cast, and casting a
        // float outside the 16-bit range is undefined. After the three tests the cast just drops
        // the fraction, so 40000 gives 32767 and -2.9 gives -2.
        p[k] = x != x           ? std::int16_t{0}
               : x <= -32768.0f ? std::int16_t{-32768}
               : x >= 32767.0f  ? std::int16_t{32767}
                                : static_cast<std::int16_t>(x);
    }
}
inline float Float4::lane(int i) const { return v[i]; }
inline float Float4::first() const { return v[0]; }
inline Float4 operator+(Float4 a, Float4 b) {
    return wideDetail::each(a, b, [](float x, float y) { return x + y; });
}
inline Float4 operator-(Float4 a, Float4 b) {
    return wideDetail::each(a, b, [](float x, float y) { return x - y; });
}
inline Float4 operator*(Float4 a, Float4 b) {
    return wideDetail::each(a, b, [](float x, float y) { return x * y; });
}
inline Float4 operator/(Float4 a, Float4 b) {
    return wideDetail::each(a, b, [](float x, float y) { return x / y; });
}
// IEEE square roots are correctly rounded, as the SIMD ones are.
inline Float4 sqrt(Float4 a) { return {{std::sqrt(a.v[0]), std::sqrt(a.v[1]), std::sqrt(a.v[2]), std::sqrt(a.v[3])}}; }
inline Float4 min(Float4 a, Float4 b) {
    return wideDetail::each(a, b, [](float x, float y) { return x < y ? x : y; });
}
inline Float4 max(Float4 a, Float4 b) {
    return wideDetail::each(a, b, [](float x, float y) { return x > y ? x : y; });
}
inline Float4 operator&(Float4 a, Float4 b) {
    return wideDetail::eachBits(a, b, [](std::uint32_t x, std::uint32_t y) { return x & y; });
}
inline Float4 operator|(Float4 a, Float4 b) {
    return wideDetail::eachBits(a, b, [](std::uint32_t x, std::uint32_t y) { return x | y; });
}
inline Float4 operator^(Float4 a, Float4 b) {
    return wideDetail::eachBits(a, b, [](std::uint32_t x, std::uint32_t y) { return x ^ y; });
}
inline Float4 andNot(Float4 a, Float4 b) {
    return wideDetail::eachBits(a, b, [](std::uint32_t x, std::uint32_t y) { return ~x & y; });
}
inline Float4 select(Float4 m, Float4 a, Float4 b) { return (m & a) | andNot(m, b); }
inline Float4 operator==(Float4 a, Float4 b) {
    return wideDetail::each(a, b, [](float x, float y) { return wideDetail::mask(x == y); });
}
inline Float4 operator!=(Float4 a, Float4 b) {
    return wideDetail::each(a, b, [](float x, float y) { return wideDetail::mask(x != y); });
}
inline Float4 operator<(Float4 a, Float4 b) {
    return wideDetail::each(a, b, [](float x, float y) { return wideDetail::mask(x < y); });
}
inline Float4 operator<=(Float4 a, Float4 b) {
    return wideDetail::each(a, b, [](float x, float y) { return wideDetail::mask(x <= y); });
}
inline Float4 operator>(Float4 a, Float4 b) {
    return wideDetail::each(a, b, [](float x, float y) { return wideDetail::mask(x > y); });
}
inline Float4 operator>=(Float4 a, Float4 b) {
    return wideDetail::each(a, b, [](float x, float y) { return wideDetail::mask(x >= y); });
}
inline Float4 sameBits(Float4 a, Float4 b) {
    return wideDetail::eachBits(a, b, [](std::uint32_t x, std::uint32_t y) { return x == y ? 0xffffffffu : 0u; });
}
inline unsigned signs(Float4 a) {
    unsigned out = 0;
    // The sign is brought down to bit 0 and then up to bit k, so lane 0 ends in the lowest bit, as
    // in the SIMD backends.
    for (int k = 0; k < 4; ++k) out |= (wideDetail::bits(a.v[k]) >> 31) << k;
    return out;
}
template <int i0, int i1, int i2, int i3>
inline Float4 Float4::shuffle(Float4 a, Float4 b) {
    return {{a.v[i0], a.v[i1], b.v[i2], b.v[i3]}};
}
inline void transpose(Float4& r0, Float4& r1, Float4& r2, Float4& r3) {
    // The rows are references that are overwritten one by one, so copies are taken first;
    // otherwise r1 would be built from an r0 that already holds a column.
    const Float4 a = r0, b = r1, c = r2, d = r3;
    r0 = {{a.v[0], b.v[0], c.v[0], d.v[0]}};
    r1 = {{a.v[1], b.v[1], c.v[1], d.v[1]}};
    r2 = {{a.v[2], b.v[2], c.v[2], d.v[2]}};
    r3 = {{a.v[3], b.v[3], c.v[3], d.v[3]}};
}

#endif

inline float dot3(Float4 a) {
    const Float4 s = a * a;
    // The grouping is kept because float addition is not associative, and another order could
    // change the last bit. Lanes (1, 2, 3, 9) give (1 + 4) + 9 = 14; the fourth lane is left out.
    return (s.first() + s.lane(1)) + s.lane(2);
}

}  // namespace bd
