#pragma once
// The side view's camera: keeps level with the runner along the run, and rises only part of
// the way with a jump, smoothly, so that the jump is seen against the ground rather than the
// ground bobbing under a runner held still.
#include <glm/vec3.hpp>

#include "platform/core/component.h"

class runnerCameraScript : public bd::Component {
public:
    const bd::SceneObject* target = nullptr;
    glm::vec3 offset{0.0f};
    float restHeight = 0.0f;  // the target's height when it stands on the ground
    float liftShare = 0.0f;   // how much of the height above rest the view follows
    float liftSmoothing = 0.0f;

    void start() override;
    void lateUpdate() override;

private:
    void place(float lift);
    float lift_ = 0.0f;
};
