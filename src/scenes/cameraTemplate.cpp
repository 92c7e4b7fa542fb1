/*
 * Builds the camera object with its lens and follow controller, either directly into a world or
 * through a template carrying the same builder.
 */
#include "scenes/cameraTemplate.h"

#include "camera/cameraController.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "scenes/cameraTuning.h"

namespace scenes {

bd::SceneObject& buildMainCamera(bd::World& world) {
    bd::SceneObject& root = world.createObject("mainCamera");
    root.transform().setPosition(camera::startPosition);
    // Pitched 35 degrees down from 20 up and 40 out, the view's centre meets the tower's axis near
    // y = -8.
    root.transform().setRotation(bd::rotationFromEuler(camera::startPitch, camera::startYaw));
    bd::Camera& lens = root.addComponent<bd::Camera>();
    lens.fieldOfView = camera::fieldOfView;
    lens.nearClip = camera::nearClip;
    lens.farClip = camera::farClip;
    root.addComponent<cameraController>();
    return root;
}

bd::ObjectTemplate mainCameraTemplate() { return {"mainCamera", 0, buildMainCamera}; }

}  // namespace scenes
