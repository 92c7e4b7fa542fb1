#pragma once
// The main camera: a camera and its follow states on one object named "mainCamera".
#include "platform/core/object_template.h"

namespace bd {
class SceneObject;
class World;
}  // namespace bd

namespace scenes {

bd::SceneObject& buildMainCamera(bd::World& world);
bd::ObjectTemplate mainCameraTemplate();

}  // namespace scenes
