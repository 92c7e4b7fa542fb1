/*
 * Each function hands out a reference to one member of the given mainSphere, so the same call
 * serves to read and to assign. An assignment changes that member alone: setting died this way
 * runs none of what a real death sets off, such as the haptic or the delayed reload. A member
 * renamed in mainSphere has to be renamed here too.
 */
#pragma once
// Reads and writes what the character keeps to itself, so tests can pin its arithmetic.
#include "player/mainSphere.h"

struct mainSphereAccess {
    static float& deltaX(mainSphere& p) { return p.deltaX; }
    static float& collisionY(mainSphere& p) { return p.collisionY; }
    static float& yFunc(mainSphere& p) { return p.yFunc; }
    static float& mouseXLerped(mainSphere& p) { return p.mouseXLerped; }
    static float& xPosToFollow(mainSphere& p) { return p.xPosToFollow; }
    static float& mouseAndHeadSphereXDistance(mainSphere& p) { return p.mouseAndHeadSphereXDistance; }
    static float& rotYFactor(mainSphere& p) { return p.rotYFactor; }
    static float& tempHeadRotationY(mainSphere& p) { return p.tempHeadRotationY; }
    static float& headRotationY(mainSphere& p) { return p.headRotationY; }
    static float& alpha(mainSphere& p) { return p.alpha; }
    static float& beta(mainSphere& p) { return p.beta; }
    static float& rootX(mainSphere& p) { return p.rootX; }
    static float& maxY(mainSphere& p) { return p.maxY; }
    static float& idleYToFollow(mainSphere& p) { return p.idleYToFollow; }
    static int& playerLevel(mainSphere& p) { return p.playerLevel; }
    static bool& isInFever(mainSphere& p) { return p.isInFever; }
    static bool& fingerDown(mainSphere& p) { return p.fingerDown; }
    static bool& died(mainSphere& p) { return p.died; }
    static bool& gameStarted(mainSphere& p) { return p.gameStarted; }
    // The character's own handle, not a copy; the contact tests read it as a bool, expecting true
    // once a landing has started the count.
    static bd::RoutineHandle& idleCountRoutine(mainSphere& p) { return p.idleCountRoutine; }
    static bd::RoutineHandle& StartCountingRoutine(mainSphere& p) { return p.StartCountingRoutine; }
    static bd::MaterialOverride& propBlock(mainSphere& p) { return p._propBlock; }
};
