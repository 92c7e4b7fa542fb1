#include "platform/render/camera.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/angle_axis.h"
#include "platform/core/float_math.h"
#include "platform/core/scene_object.h"
#include "platform/core/screen.h"
#include "platform/core/world.h"
#include "platform/render/visibility_system.h"

namespace bd {

glm::vec2 Camera::pixelSize() const {
    const Screen* screen = world().service<Screen>();
    // Without a Screen service a portrait size stands in, giving an aspect of 0.5625.
    return screen ? screen->size : glm::vec2(1080.0f, 1920.0f);
}

float Camera::aspect() const {
    const glm::vec2 s = pixelSize();
    return s.y > 0.0f ? s.x / s.y : 1.0f;
}

glm::mat4 Camera::viewMatrix() const {
    const glm::vec3 eye = transform().position();
    const glm::quat r = transform().rotation();
    return glm::lookAtLH(eye, eye + r * glm::vec3(0, 0, 1), r * glm::vec3(0, 1, 0));
}

glm::mat4 Camera::projectionMatrix() const {
    // glm::perspectiveLH_NO's matrix, step for step, on the tangent every platform rounds alike
    // (the frustum decides what is seen, and so the game's "left every camera's view").
    const float tanHalf = floatMath::tan(glm::radians(fieldOfView) / 2.0f);
    const float a = aspect();
    glm::mat4 m(0.0f);
    m[0][0] = 1.0f / (a * tanHalf);
    m[1][1] = 1.0f / tanHalf;
    m[2][2] = (farClip + nearClip) / (farClip - nearClip);
    m[2][3] = 1.0f;
    m[3][2] = -(2.0f * farClip * nearClip) / (farClip - nearClip);
    return m;
}

glm::vec3 Camera::worldToViewportPoint(const glm::vec3& p) const {
    const glm::vec4 view = viewMatrix() * glm::vec4(p, 1.0f);
    const glm::vec4 clip = projectionMatrix() * view;
    // w equals the distance ahead, so a point level with the eye would divide by zero. Behind the
    // camera w is negative and x and y come out mirrored; callers must check that z is positive.
    const float w = clip.w != 0.0f ? clip.w : 1e-6f;
    return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, view.z};
}

glm::vec3 Camera::worldToScreenPoint(const glm::vec3& p) const {
    const glm::vec3 v = worldToViewportPoint(p);
    const glm::vec2 s = pixelSize();
    return {v.x * s.x, v.y * s.y, v.z};
}

glm::vec3 Camera::viewportToWorldPoint(const glm::vec3& v) const {
    // A point at distance z ahead: scale the ray through the viewport point to that depth.
    const float tanHalf = floatMath::tan(glm::radians(fieldOfView) * 0.5f);
    const glm::vec3 local{(v.x * 2.0f - 1.0f) * tanHalf * aspect() * v.z, (v.y * 2.0f - 1.0f) * tanHalf * v.z, v.z};
    return transform().position() + transform().rotation() * local;
}

glm::vec3 Camera::screenToWorldPoint(const glm::vec3& screen) const {
    const glm::vec2 s = pixelSize();
    return viewportToWorldPoint({s.x > 0 ? screen.x / s.x : 0.0f, s.y > 0 ? screen.y / s.y : 0.0f, screen.z});
}

Camera::Frustum Camera::frustum() const {
    // Planes from the combined matrix; a box is out when all of it lies behind one plane.
    const glm::mat4 m = glm::transpose(projectionMatrix() * viewMatrix());
    // After the transpose m[i] is a row, so m[3] + m[0] >= 0 says -w <= x. The order is left,
    // right, bottom, top, near, far, which fixes the meaning of the mask bits. The planes are not
    // normalised: only the sign of a sum counts, not its size as a distance.
    return {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
}

namespace {

// Where a plane puts the corner of the box farthest along its normal (nearest with `near`).
float cornerSum(const glm::vec4& p, const glm::vec3& min, const glm::vec3& max, bool near) {
    // For a normal of (1, -1, 0) the farthest corner takes max.x and min.y, the nearest min.x and
    // max.y.
    const glm::vec3& hi = near ? min : max;
    const glm::vec3& lo = near ? max : min;
    const glm::vec3 corner{p.x >= 0 ? hi.x : lo.x, p.y >= 0 ? hi.y : lo.y, p.z >= 0 ? hi.z : lo.z};
    return p.x * corner.x + p.y * corner.y + p.z * corner.z + p.w;
}

}  // namespace

bool Camera::inside(const Frustum& frustum, const glm::vec3& min, const glm::vec3& max) {
    for (const glm::vec4& p : frustum)
        if (cornerSum(p, min, max, false) < 0.0f) return false;
    return true;
}

bool Camera::inside(const Frustum& frustum, const glm::vec3& min, const glm::vec3& max, unsigned planes) {
    for (unsigned i = 0; i < frustum.size(); ++i)
        if ((planes >> i & 1u) && cornerSum(frustum[i], min, max, false) < 0.0f) return false;
    return true;
}

unsigned Camera::planesCut(const Frustum& frustum, const glm::vec3& min, const glm::vec3& max, unsigned planes) {
    unsigned cut = 0;
    // Each round clears the lowest set bit: 0b101 visits plane 0, then 2. Masking with allPlanes
    // keeps the index within the frustum.
    for (unsigned left = planes & allPlanes; left; left &= left - 1) {
        const int i = std::countr_zero(left);
        if (cornerSum(frustum[i], min, max, false) < 0.0f) return behindOne;
        // Written as a negation so that a NaN sum counts as a cut, leaving that plane to be asked
        // again for boxes inside.
        if (!(cornerSum(frustum[i], min, max, true) >= 0.0f)) cut |= 1u << i;
    }
    return cut;
}

bool Camera::sees(const glm::vec3& min, const glm::vec3& max) const { return inside(frustum(), min, max); }

Camera* Camera::main(const World& world) {
    const VisibilitySystem* v = world.service<VisibilitySystem>();
    return v && !v->cameras().empty() ? v->cameras().front() : nullptr;
}

void Camera::onActivated() {
    if (auto* v = world().service<VisibilitySystem>()) v->add(*this);
}

void Camera::onDeactivated() {
    if (auto* v = world().service<VisibilitySystem>()) v->remove(*this);
}

glm::quat rotationFromEuler(float pitch, float yaw, float roll) {
    return angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)) * angleAxis(glm::radians(pitch), glm::vec3(1, 0, 0)) *
           angleAxis(glm::radians(roll), glm::vec3(0, 0, 1));
}

namespace {

// Parts from 2^least up to below 2^61, so that their products two by two are normal numbers:
// none is zero or infinite. Read from the exponents, no NaN among them.
bool plainRotation(const glm::quat& q, int least) {
    const std::uint32_t low = static_cast<std::uint32_t>(127 + least), span = static_cast<std::uint32_t>(60 - least);
    auto plain = [&](float part) { return ((std::bit_cast<std::uint32_t>(part) >> 23 & 0xffu) - low) <= span; };
    return plain(q.w) & plain(q.x) & plain(q.y) & plain(q.z);
}

// A rotation's three axes as glm's q * v gives them, for a plain rotation (least -60). glm's
// sums then multiply by the axis's zeros only to add or take away a signed zero from a number
// that is not zero, which leaves it as it was, and by its ones exactly: the terms left are
// these, to the bit.
glm::vec3 forwardOf(const glm::quat& q) {
    return {(q.y * q.w + q.x * q.z) * 2.0f, (q.z * q.y - q.x * q.w) * 2.0f, 1.0f + (-(q.x * q.x) - q.y * q.y) * 2.0f};
}
glm::vec3 upOf(const glm::quat& q) {
    return {(q.y * q.x - q.z * q.w) * 2.0f, 1.0f + (-(q.z * q.z) - q.x * q.x) * 2.0f, (q.x * q.w + q.z * q.y) * 2.0f};
}
glm::vec3 rightOf(const glm::quat& q) {
    return {1.0f + (-(q.y * q.y) - q.z * q.z) * 2.0f, (q.z * q.w + q.y * q.x) * 2.0f, (q.x * q.z - q.y * q.w) * 2.0f};
}

glm::vec3 degreesFromRadians(float pitch, float yaw, float roll) {
    auto wrap = [](float degrees) {
        if (degrees < 0.0f) degrees += 360.0f;
        return degrees >= 359.999f ? 0.0f : degrees;  // -0.0001 is 0, not 360
    };
    return {wrap(glm::degrees(pitch)), wrap(glm::degrees(yaw)), wrap(glm::degrees(roll))};
}

}  // namespace

glm::vec3 eulerFromRotation(const glm::quat& q) {
    // Inverse of yaw * pitch * roll; angles in degrees, yaw and roll in [0, 360).
    const bool plain = plainRotation(q, -60);
    const glm::vec3 f = plain ? forwardOf(q) : q * glm::vec3(0, 0, 1);
    const glm::vec3 up = plain ? upOf(q) : q * glm::vec3(0, 1, 0);
    const float pitch = floatMath::asin(std::clamp(-f.y, -1.0f, 1.0f));
    const float yaw = floatMath::atan2(f.x, f.z);
    // rotationFromEuler(pitch, yaw) in degrees and back: yaw about y times pitch about x, times
    // a roll of nothing, (1, +0, +0, +0). Where the half angles' sines and cosines are no
    // smaller than 2^-30, the products of the three keep only the terms below, as exactly.
    float sYaw = 0.0f, cYaw = 0.0f, sPitch = 0.0f, cPitch = 0.0f;
    floatMath::sinCos(glm::radians(glm::degrees(yaw)) * 0.5f, sYaw, cYaw);
    floatMath::sinCos(glm::radians(glm::degrees(pitch)) * 0.5f, sPitch, cPitch);
    const glm::quat halves(cYaw, sPitch, sYaw, cPitch);
    glm::vec3 upNoRoll, rightNoRoll;
    if (plainRotation(halves, -30)) {
        const glm::quat noRoll(cYaw * cPitch, cYaw * sPitch, sYaw * cPitch, -(sYaw * sPitch));
        upNoRoll = upOf(noRoll);
        rightNoRoll = rightOf(noRoll);
    } else {
        const glm::quat noRoll = rotationFromEuler(glm::degrees(pitch), glm::degrees(yaw));
        upNoRoll = noRoll * glm::vec3(0, 1, 0);
        rightNoRoll = noRoll * glm::vec3(1, 0, 0);
    }
    const float roll = floatMath::atan2(-glm::dot(up, rightNoRoll), glm::dot(up, upNoRoll));
    return degreesFromRadians(pitch, yaw, roll);
}

}  // namespace bd
