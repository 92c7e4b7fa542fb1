#pragma once
// The one seeded generator of the game (xoshiro256**, seeded through splitmix64), so that the
// same seed gives the same run on every machine and standard library.
#include <cstdint>
#include <glm/gtc/quaternion.hpp>

namespace bd {

class Random {
public:
    explicit Random(std::uint64_t seed = 1);

    void reseed(std::uint64_t seed);
    std::uint64_t next();

    // Integer in [min, max); returns min when the range is empty.
    int rangeInt(int min, int max);
    // Float in [min, max], both ends reachable.
    float rangeFloat(float min, float max);
    // Uniform over [0, 1].
    float value();
    // A rotation drawn uniformly over all orientations.
    glm::quat rotationUniform();

private:
    std::uint64_t state_[4];
};

}  // namespace bd
