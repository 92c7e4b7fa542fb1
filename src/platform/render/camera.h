#pragma once
// A perspective camera looking along its +z, y up (x right, y up, z forward). Conversions
// between world, viewport (0..1, origin bottom left, z = distance ahead) and screen pixels.
#include <array>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/component.h"

namespace bd {

class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;

    glm::vec2 pixelSize() const;
    float aspect() const;
    glm::mat4 viewMatrix() const;
    glm::mat4 projectionMatrix() const;

    glm::vec3 worldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 worldToScreenPoint(const glm::vec3& world) const;
    // `screen` is (x, y) in pixels and z, the distance ahead of the camera.
    glm::vec3 screenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 viewportToWorldPoint(const glm::vec3& viewport) const;

    // Whether an axis-aligned world box lies at least partly inside the view.
    bool sees(const glm::vec3& min, const glm::vec3& max) const;

    // The six planes of the view, for testing many boxes against one camera.
    using Frustum = std::array<glm::vec4, 6>;
    Frustum frustum() const;
    static bool inside(const Frustum& frustum, const glm::vec3& min, const glm::vec3& max);
    // The same, asking only the planes in `planes` (bit i: plane i).
    static bool inside(const Frustum& frustum, const glm::vec3& min, const glm::vec3& max, unsigned planes);
    // Of the planes in `planes` (bit i: plane i), the ones that leave part of the box behind
    // them; `behindOne` alone when all of it lies behind one of them. The same sums as `inside`
    // at the farthest corner, and at the nearest one for the cuts, so that a box within another
    // is never cut by a plane that holds all of the other, and lies behind every plane the
    // other lies behind.
    static constexpr unsigned allPlanes = 0x3f;
    static constexpr unsigned behindOne = 0x40;
    static unsigned planesCut(const Frustum& frustum, const glm::vec3& min, const glm::vec3& max,
                              unsigned planes = allPlanes);

    static Camera* main(const World& world);

protected:
    void onActivated() override;
    void onDeactivated() override;
};

// Rotations as the game writes them: pitch (positive looks down), yaw (positive turns
// clockwise seen from above), roll, in degrees.
glm::quat rotationFromEuler(float pitchDegrees, float yawDegrees, float rollDegrees = 0.0f);
glm::vec3 eulerFromRotation(const glm::quat& rotation);

}  // namespace bd
