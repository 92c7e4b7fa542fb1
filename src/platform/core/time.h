#pragma once

namespace bd {

// The clocks of the game. `deltaTime` and `time` are scaled by `timeScale`;
// the unscaled ones follow the frame loop's own clock.
struct Time {
    double time = 0.0;
    double unscaledTime = 0.0;
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;
    float fixedDeltaTime = 1.0f / 60.0f;
    int frameCount = 0;
    int targetFrameRate = -1;
};

}  // namespace bd
