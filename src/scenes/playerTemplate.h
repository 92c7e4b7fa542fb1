#pragma once
// The player character "mainSphere": a kinematic body on layer 8 with its mesh, animations and
// fever flame, and the smashing sphere "destroyColliderGO" under it, a trigger on layer 15.
#include "platform/core/object_template.h"

namespace bd {
class SceneObject;
class World;
}  // namespace bd
class mainSphere;

namespace scenes {

// The character alone: the references to the camera and the HUD are left for the scene.
bd::ObjectTemplate playerTemplate();

// The character of "gameScene": a copy of the template wired to `mainCamera` and to the HUD
// parts it drives, found by their names (levelProgress, powerSlider, commentBubble,
// levelSelectionBtn, touchToBeginLabel, bottomHand, dayNightBtn).
mainSphere& buildPlayer(bd::World& world, bd::SceneObject& mainCamera);

}  // namespace scenes
