#pragma once
// A piece of a fence: plays its stacking animation with a ring around it while active, and can
// be sent to its place in the fence (moved, turned, enlarged) or to an expanded spot (moved).
#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/component.h"

namespace bd {
class Animator;
class SceneObject;
}  // namespace bd

class fencePartStackScript : public bd::Component {
public:
    glm::vec3 targetPos{0.0f};
    glm::quat targetRot{0.0f, 0.0f, 0.0f, 0.0f};
    bd::Animator* fencePartAnimator = nullptr;
    bd::SceneObject* expansionRing = nullptr;

private:
    std::int32_t stackAnimHash;
    std::int32_t fenceAnimHash;
    std::int32_t expandRingHash;
    bd::RoutineHandle expandingRoutine;

public:
    bool isForFence = false;

    fencePartStackScript();

    void moveToPos(glm::vec3 localTargetPos, glm::quat localTargetRot);
    void expandToPos(glm::vec3 localTargetPos);
    void enableExpansionRing();
    void disableExpansionRing();
    void disableStackAnimator();

    void onActivated() override;
    void onDeactivated() override;

private:
    bd::Routine stackToFence();
    bd::Routine expandToFence();
    void pullTowardTarget();
    bool atTarget() const;
};
