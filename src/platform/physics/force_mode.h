#pragma once

namespace bd {

// How a push reaches a rigid body: force and acceleration act over the next physics step,
// impulse and velocity change at once; force and impulse are divided by the mass.
enum class ForceMode { force, acceleration, impulse, velocityChange };

}  // namespace bd
