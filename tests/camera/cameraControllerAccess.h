/*
 * Gives the camera tests direct access to single members of cameraController, so they can check a
 * goal or plant a value before the next step.
 */
#pragma once
// Reads and writes the goals a follow state keeps to itself, so tests can pin them.
#include "camera/cameraController.h"

// The functions return references to the camera's own members, not copies, so an assignment
// through one changes the camera at once. A reference must not outlive its camera, and a planted
// value lasts only until a state change or a step writes that member again.
struct cameraControllerAccess {
    static float& zOffset(cameraController& c) { return c.zOffset; }
    static float& xToFollow(cameraController& c) { return c.xToFollow; }
    static float& yToFollow(cameraController& c) { return c.yToFollow; }
    static float& zToFollow(cameraController& c) { return c.zToFollow; }
    static float& theta(cameraController& c) { return c.theta; }
    static float& tempAngle(cameraController& c) { return c.tempAngle; }
    static float& danceCameraAngle(cameraController& c) { return c.danceCameraAngle; }
    static bool& cameraRotatiing(cameraController& c) { return c.cameraRotatiing; }
    static glm::vec3& danceTarget(cameraController& c) { return c.danceTarget; }
    static glm::vec3& offsetEOL(cameraController& c) { return c.offsetEOL; }
    static glm::vec3& finishedTarget(cameraController& c) { return c.finishedTarget; }
    static float& finishedDistance(cameraController& c) { return c.finishedDistance; }
    static glm::vec3& shakeStartPos(cameraController& c) { return c.shakeStartPos; }
    static float& finishingMult(cameraController& c) { return c.finishingMult; }
};
