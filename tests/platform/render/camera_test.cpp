#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/float_math.h"
#include "platform/core/random.h"
#include "platform/core/screen.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/visibility_system.h"

namespace {

class CameraTest : public ::testing::Test {
protected:
    CameraTest() {
        world.provide<bd::Screen>(&screen);
        world.provide<bd::VisibilitySystem>(&visibility);
        camera = &world.createObject("camera").addComponent<bd::Camera>();
    }
    // Facilities outlive the world whose objects use them.
    bd::Screen screen{{1080.0f, 1920.0f}};
    bd::VisibilitySystem visibility;
    // Members are destroyed in reverse order of declaration, so the world must stay below the two
    // services.
    bd::World world;
    bd::Camera* camera;
};

void expectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace

TEST_F(CameraTest, PointsAheadMapToTheViewportCentreAndBack) {
    camera->transform().setPosition({0, 10, -20});
    camera->transform().setRotation(bd::rotationFromEuler(20.0f, 15.0f));
    // Twelve units along the camera's own forward axis, so the viewport point is the middle, with
    // the depth 12 as its z.
    const glm::vec3 ahead = camera->transform().position() + camera->transform().rotation() * glm::vec3(0, 0, 12);
    expectNear(camera->worldToViewportPoint(ahead), {0.5f, 0.5f, 12.0f});
    // x and y are pixels, z is the depth; the first two points are opposite screen corners.
    for (const glm::vec3 screenPoint : {glm::vec3(0, 0, 5), glm::vec3(1080, 1920, 30), glm::vec3(200, 1500, 8)}) {
        const glm::vec3 inWorld = camera->screenToWorldPoint(screenPoint);
        expectNear(camera->worldToScreenPoint(inWorld), screenPoint, 0.05f);
    }
}

TEST_F(CameraTest, ScreenRightIsWorldRightAndScreenUpIsWorldUp) {
    // Unrotated: looking along +z, x to the right, y up, origin of the screen bottom left.
    const glm::vec3 right = camera->worldToScreenPoint({1, 0, 10});
    const glm::vec3 up = camera->worldToScreenPoint({0, 1, 10});
    EXPECT_GT(right.x, 540.0f);
    EXPECT_NEAR(right.y, 960.0f, 1e-2f);
    EXPECT_GT(up.y, 960.0f);
}

TEST(CameraEuler, PitchLooksDownYawTurnsClockwiseAndAnglesComeBack) {
    const glm::vec3 down = bd::rotationFromEuler(30.0f, 0.0f) * glm::vec3(0, 0, 1);
    EXPECT_LT(down.y, 0.0f);
    const glm::vec3 turned = bd::rotationFromEuler(0.0f, 90.0f) * glm::vec3(0, 0, 1);
    expectNear(turned, {1, 0, 0});
    // Angles such as 300 and 350 must come back as given, not as -60 and -10.
    for (const glm::vec3 e : {glm::vec3(10, 20, 0), glm::vec3(45, 300, 0), glm::vec3(350, 90, 0), glm::vec3(5, 10, 30)})
        expectNear(bd::eulerFromRotation(bd::rotationFromEuler(e.x, e.y, e.z)), e, 1e-2f);
}

namespace {

// eulerFromRotation as its definition reads: glm's products of the quaternions and axes.
glm::vec3 eulerByProducts(const glm::quat& q) {
    const glm::vec3 f = q * glm::vec3(0, 0, 1);
    const glm::vec3 up = q * glm::vec3(0, 1, 0);
    const float pitch = bd::floatMath::asin(std::clamp(-f.y, -1.0f, 1.0f));
    const float yaw = bd::floatMath::atan2(f.x, f.z);
    const glm::quat noRoll = bd::rotationFromEuler(glm::degrees(pitch), glm::degrees(yaw));
    const float roll =
        bd::floatMath::atan2(-glm::dot(up, noRoll * glm::vec3(1, 0, 0)), glm::dot(up, noRoll * glm::vec3(0, 1, 0)));
    auto wrap = [](float degrees) {
        if (degrees < 0.0f) degrees += 360.0f;
        return degrees >= 359.999f ? 0.0f : degrees;
    };
    return {wrap(glm::degrees(pitch)), wrap(glm::degrees(yaw)), wrap(glm::degrees(roll))};
}

// The same bits, or no number in both (a NaN's sign and payload are the hardware's).
bool sameAngle(float a, float b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

void expectSameAsProducts(const glm::quat& q) {
    const glm::vec3 got = bd::eulerFromRotation(q);
    const glm::vec3 want = eulerByProducts(q);
    EXPECT_TRUE(sameAngle(got.x, want.x) && sameAngle(got.y, want.y) && sameAngle(got.z, want.z))
        << "q = (" << std::hexfloat << q.w << ", " << q.x << ", " << q.y << ", " << q.z << "): got (" << got.x << ", "
        << got.y << ", " << got.z << "), products give (" << want.x << ", " << want.y << ", " << want.z << ")";
}

}  // namespace

TEST(CameraEuler, AnglesHaveTheBitsOfTheProductsTheyStandFor) {
    // Parts where a product's zero terms carry a sign, vanish or overflow: zeros of either
    // sign, parts too small for their squares, huge ones, and none at all.
    const float parts[] = {0.0f,     -0.0f,     1.0f,     -1.0f,    0.5f,     -0.5f,     0.70710677f,
                           0x1p-70f, -0x1p-70f, 0x1p-61f, 0x1p-60f, 0x1p-59f, 0x1p-149f, 0x1.fffffep60f,
                           0x1p61f,  -0x1p61f,  INFINITY, NAN,      0.3f,     -0.9f};
    for (float w : parts)
        for (float x : parts)
            for (float y : parts)
                for (float z : parts) expectSameAsProducts(glm::quat(w, x, y, z));
    // Turns the blast gives its pieces, and turns near the axes, where the half angles' sines
    // or cosines come near nothing.
    bd::Random random(20240611);
    for (int i = 0; i < 20000; ++i) expectSameAsProducts(random.rotationUniform());
    for (int e = 0; e < 40; ++e) {
        const float small = std::ldexp(1.0f, -e);
        for (const glm::quat& q :
             {glm::quat(1.0f, small, -0.5f * small, small), glm::quat(small, 1.0f, small, 0.25f * small),
              glm::quat(-0.3f * small, small, 1.0f, small), glm::quat(small, 0.7f * small, -small, 1.0f),
              glm::quat(1.0f, 0.0f, small, 0.0f), glm::quat(1.0f, small, 0.0f, 0.0f)})
            expectSameAsProducts(glm::normalize(q));
    }
}
