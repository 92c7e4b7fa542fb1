// The 2D world computes the same bits on every platform: the desktop links Debian's Box2D, the
// browser build compiles the same version from Debian's source, and these runs must agree to
// the last bit of every position and velocity (the expected values are the desktop's). The
// trace rounds to a millionth and would hide a difference below that. The browser build runs
// this file too (tests/web/run).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "physics_scene.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/rigidbody_2d.h"

namespace bd {
namespace {

std::uint32_t bitsOf(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// x, y, vx, vy and the turn rate of the moving body after a step.
struct Sample {
    int step;
    float x, y, vx, vy, spin;
};

std::string shown(const Sample& s) {
    char text[200];
    std::snprintf(text, sizeof text, "{%d, %af, %af, %af, %af, %af}", s.step, static_cast<double>(s.x),
                  static_cast<double>(s.y), static_cast<double>(s.vx), static_cast<double>(s.vy),
                  static_cast<double>(s.spin));
    return text;
}

bool sameBits(const Sample& a, const Sample& b) {
    return a.step == b.step && bitsOf(a.x) == bitsOf(b.x) && bitsOf(a.y) == bitsOf(b.y) &&
           bitsOf(a.vx) == bitsOf(b.vx) && bitsOf(a.vy) == bitsOf(b.vy) && bitsOf(a.spin) == bitsOf(b.spin);
}

class Physics2DBits : public ::testing::Test, public test::PhysicsScene {
public:
    // A long fixed ground whose top is y = 0.
    Physics2DBits() : ground(object("ground", {0.0f, -0.5f, 0.0f})) {
        ground.addComponent<Rigidbody2D>(Rigidbody2D::BodyType::staticBody);
        ground.addComponent<BoxCollider2D>(glm::vec2(400.0f, 1.0f));
    }

    // Steps the world, calling act before each step, and samples the body after the steps named.
    std::vector<Sample> run(Rigidbody2D& body, int steps, const std::vector<int>& at,
                            const std::function<void(int)>& act) {
        std::vector<Sample> samples;
        for (int i = 1; i <= steps; ++i) {
            act(i);
            step();
            if (std::find(at.begin(), at.end(), i) == at.end()) continue;
            const glm::vec3 p = body.transform().position();
            const glm::vec2 v = body.velocity();
            samples.push_back({i, p.x, p.y, v.x, v.y, body.angularVelocity()});
        }
        return samples;
    }

    static void expectSameBits(const std::vector<Sample>& got, const std::vector<Sample>& expected) {
        std::string all;
        for (const Sample& s : got) all += "\n" + shown(s);
        ASSERT_EQ(got.size(), expected.size()) << "got" << all;
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_TRUE(sameBits(got[i], expected[i]))
                << "got      " << shown(got[i]) << "\nexpected " << shown(expected[i]);
    }

    SceneObject& ground;
};

// The runner's own moves: a ball that drops in, speeds up to a cruise by setting its velocity
// each step, jumps, jumps again near the top and lands.
TEST_F(Physics2DBits, ARunnerDropsInSpeedsUpJumpsTwiceAndLands) {
    SceneObject& ball = object("ball", {0.0f, 2.0f, 0.0f});
    Rigidbody2D& body = ball.addComponent<Rigidbody2D>();
    body.setFixedRotation(true);
    body.setGravityScale(3.0f);
    ball.addComponent<CircleCollider2D>(0.5f).setFriction(0.0f);
    const std::vector<Sample> got = run(body, 150, {10, 25, 40, 55, 90, 150}, [&](int i) {
        const glm::vec2 v = body.velocity();
        if (v.x < 8.0f) body.setVelocity({v.x + 12.0f * dt, v.y});
        if (i == 30 || i == 44) body.setVelocity({body.velocity().x, 12.0f});
    });
    expectSameBits(got, {
                            {10, 0x1.77777cp-3f, 0x1.8ce55ep+0f, 0x1.000002p+1f, -0x1.39eb86p+2f, 0x0p+0f},
                            {25, 0x1.155558p+0f, 0x1.0279e2p-1f, 0x1.3ffffep+2f, 0x0p+0f, 0x0p+0f},
                            {40, 0x1.5ddddcp+1f, 0x1.152b42p+1f, 0x1.fffff2p+2f, 0x1.a6b012p+2f, 0x0p+0f},
                            {55, 0x1.32221ep+2f, 0x1.0d5ebcp+2f, 0x1.06666p+3f, 0x1.874bb8p+2f, 0x0p+0f},
                            {90, 0x1.32221cp+3f, 0x1.500514p+1f, 0x1.06666p+3f, -0x1.61b652p+3f, 0x0p+0f},
                            {150, 0x1.1c4436p+4f, 0x1.028f58p-1f, 0x1.06666p+3f, 0x0p+0f, 0x0p+0f},
                        });
}

// A box thrown spinning onto the ground, which tumbles and slides to rest: Box2D's turns, its
// polygon contacts and friction.
TEST_F(Physics2DBits, ASpinningBoxTumblesAndSlidesToRest) {
    SceneObject& crate = object("crate", {0.0f, 3.0f, 0.0f});
    Rigidbody2D& body = crate.addComponent<Rigidbody2D>();
    crate.addComponent<BoxCollider2D>(glm::vec2(1.0f, 0.6f)).setFriction(0.4f);
    const std::vector<Sample> got = run(body, 240, {20, 52, 55, 58, 61, 240}, [&](int i) {
        if (i != 1) return;
        body.setVelocity({3.0f, 2.0f});
        body.setAngularVelocity(5.0f);
    });
    expectSameBits(got, {
                            {20, 0x1.000002p+0f, 0x1.8c15d6p+1f, 0x1.8p+1f, -0x1.451ec4p+0f, 0x1.4p+2f},
                            {52, 0x1.4cccc2p+1f, 0x1.f4e172p-1f, 0x1.8p+1f, -0x1.a020c2p+2f, 0x1.4p+2f},
                            {55, 0x1.5ffff4p+1f, 0x1.460ee8p-1f, 0x1.8p+1f, -0x1.bf851ap+2f, 0x1.4p+2f},
                            {58, 0x1.67451p+1f, 0x1.082b42p-1f, 0x1.4ae30cp-7f, -0x1.fd5556p-26f, -0x1.1p-24f},
                            {61, 0x1.674596p+1f, 0x1.082fc4p-1f, 0x1.2eba84p-17f, 0x1.2aaaacp-27f, -0x1.078p-27f},
                            {240, 0x1.674596p+1f, 0x1.08347ep-1f, 0x0p+0f, 0x0p+0f, 0x0p+0f},
                        });
}

}  // namespace
}  // namespace bd
