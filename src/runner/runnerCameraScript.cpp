/*
 * Keeps the camera at a fixed offset from the target in x and z, while its height follows a
 * smoothed share of the target's rise.
 */
#include "runner/runnerCameraScript.h"

#include <algorithm>

#include "platform/core/scene_object.h"
#include "platform/core/world.h"

void runnerCameraScript::start() { place(0.0f); }

void runnerCameraScript::lateUpdate() {
    if (!target) return;
    const float wanted = std::max(0.0f, target->transform().position().y - restHeight) * liftShare;
    // The clamp prevents overshoot: smoothing 8 over 0.5 s gives 4, cut to 1, which lands exactly
    // on the wanted lift.
    lift_ += (wanted - lift_) * std::clamp(liftSmoothing * world().time().deltaTime, 0.0f, 1.0f);
    place(lift_);
}

void runnerCameraScript::place(float lift) {
    if (!target) return;
    const glm::vec3 at = target->transform().position();
    transform().setPosition({at.x + offset.x, restHeight + offset.y + lift, at.z + offset.z});
}
