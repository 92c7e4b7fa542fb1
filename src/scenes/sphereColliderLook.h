#pragma once
// Draws a sphere collider at the size it has now: the end-of-level blast grows its collider's
// radius, and the ball the player sees grows with it. Reads the collider, writes only the mesh.
#include "platform/core/component.h"

namespace bd {
class MeshRenderer;
class SphereCollider;
}  // namespace bd

class sphereColliderLook : public bd::Component {
public:
    bd::SphereCollider* sphere = nullptr;
    bd::MeshRenderer* look = nullptr;

protected:
    void lateUpdate() override;
};
