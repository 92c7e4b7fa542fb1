/*
 * Turns one 256-bit state into 64-bit words and shapes those words into ints, floats and
 * rotations. Every draw goes through next(), so the order and number of calls decide what a seed
 * reproduces. Empty ranges return early and use up no word.
 */
#include "platform/core/random.h"

#include <cmath>
#include <numbers>

namespace bd {
namespace {
std::uint64_t splitmix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}
// k must lie in 1..63: with 0 the right shift would be by 64 bits, which is undefined.
std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

Random::Random(std::uint64_t seed) { reseed(seed); }

void Random::reseed(std::uint64_t seed) {
    // Each call moves the local seed on, so the four words differ. The all-zero state, which
    // next() could never leave, cannot arise, even from seed 0.
    for (auto& s : state_) s = splitmix64(seed);
}

std::uint64_t Random::next() {
    // The result and t must be taken from state_[1] before the xors below change it.
    const std::uint64_t result = rotl(state_[1] * 5, 7) * 9;
    const std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = rotl(state_[3], 45);
    return result;
}

int Random::rangeInt(int min, int max) {
    if (max <= min) return min;
    // Widened first, since max - min may not fit in an int. For 5 and 8 the span is 3, giving 5, 6
    // or 7.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Rejection keeps every value equally likely.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t r;
    // limit is a multiple of span: for a span of 10 the top six 64-bit values are drawn again.
    do {
        r = next();
    } while (r >= limit);
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(r % span));
}

float Random::value() {
    // 24 random bits over 2^24 - 1 steps so that both 0 and 1 come out.
    const std::uint32_t bits = static_cast<std::uint32_t>(next() >> 40);
    return static_cast<float>(bits) / static_cast<float>((1u << 24) - 1u);
}

float Random::rangeFloat(float min, float max) {
    if (max <= min) return min;
    // Rounding in the sum can land just above max.
    return std::fmin(max, min + (max - min) * value());
}

glm::quat Random::rotationUniform() {
    // Shoemake's method: uniform over the unit quaternion sphere.
    const double u1 = static_cast<double>(next() >> 11) * 0x1.0p-53;
    const double u2 = static_cast<double>(next() >> 11) * 0x1.0p-53;
    const double u3 = static_cast<double>(next() >> 11) * 0x1.0p-53;
    // The squares of a and b add up to 1, so only float rounding is left for normalize to mend.
    const double a = std::sqrt(1.0 - u1), b = std::sqrt(u1);
    const double tau = 2.0 * std::numbers::pi;
    return glm::normalize(
        glm::quat(static_cast<float>(b * std::cos(tau * u3)), static_cast<float>(a * std::sin(tau * u2)),
                  static_cast<float>(a * std::cos(tau * u2)), static_cast<float>(b * std::sin(tau * u3))));
}

}  // namespace bd
