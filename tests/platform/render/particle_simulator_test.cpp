/*
 * Runs the particle simulator frame by frame on effects placed in a small world and checks how
 * many particles live, where they are and what colour they have. Effects reach the simulator
 * through the visibility system's list, which is read afresh each frame, so a test changes a
 * component and then runs frames to see the result. Time moves only by the fixed step, which makes
 * ages and counts predictable.
 */
#include "platform/render/particle_simulator.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/world.h"
#include "platform/render/particle_system.h"
#include "platform/render/visibility_system.h"

namespace {

constexpr float dt = 1.0f / 60.0f;

class ParticleSimulatorTest : public ::testing::Test {
protected:
    ParticleSimulatorTest() { world.provide<bd::VisibilitySystem>(&visibility); }

    // Leaves the effect unplayed; the world owns it, and the reference serves only to steer it.
    bd::ParticleSystem& effect(bd::ParticleLook look, glm::vec3 at = {0, 0, 0}) {
        bd::SceneObject& o = world.createObject("effect");
        o.transform().setPosition(at);
        bd::ParticleSystem& p = o.addComponent<bd::ParticleSystem>();
        p.look = look;
        return p;
    }
    void run(bd::ParticleSimulator& s, int frames) {
        for (int i = 0; i < frames; ++i) s.update(visibility.particleSystems(), dt);
    }

    // Declared before the world so that it is destroyed after it.
    bd::VisibilitySystem visibility;
    bd::World world;
};

bd::ParticleLook burstOf(int count, float lifetime) {
    bd::ParticleLook look;
    look.burst = count;
    look.lifetime = lifetime;
    look.looping = false;
    return look;
}

TEST_F(ParticleSimulatorTest, EachPlayBurstsOnceAndTheParticlesDieAtTheirLifetime) {
    bd::ParticleSimulator sim;
    bd::ParticleSystem& p = effect(burstOf(12, 0.5f));
    run(sim, 3);
    EXPECT_EQ(sim.liveCount(), 0u);  // not played yet
    p.play();
    run(sim, 1);
    EXPECT_EQ(sim.liveCount(), 12u);
    // Eleven frames since the play are about 0.18 seconds, well inside the 0.5 second lifetime.
    run(sim, 10);
    EXPECT_EQ(sim.liveCount(), 12u);  // still playing: no second burst
    p.play();
    run(sim, 1);
    EXPECT_EQ(sim.liveCount(), 24u);
    // Thirty frames make 0.5 seconds, a whole lifetime for the second burst, and the first is
    // older still.
    run(sim, 30);
    EXPECT_EQ(sim.liveCount(), 0u);
}

TEST_F(ParticleSimulatorTest, ALoopingEffectEmitsAtItsRateWhilePlaying) {
    bd::ParticleSimulator sim;
    bd::ParticleLook look;
    // Longer than the two seconds run here, so no particle dies of age and the count shows
    // emission alone.
    look.lifetime = 10.0f;
    bd::ParticleSystem& p = effect(look);
    p.setEmissionRate(30.0f);
    p.play();
    run(sim, 60);
    // Sixty frames are one second at 30 a second; the margin of one allows for rounding of
    // fractional particles.
    EXPECT_NEAR(double(sim.liveCount()), 30.0, 1.0);
    p.stop();
    run(sim, 60);
    EXPECT_NEAR(double(sim.liveCount()), 30.0, 1.0);  // stopping keeps what flies
}

TEST_F(ParticleSimulatorTest, GravityPullsParticlesDownAndColoursFadeToTheEnd) {
    bd::ParticleSimulator sim;
    bd::ParticleLook look = burstOf(50, 1.0f);
    look.gravity = 9.81f;
    look.startColor = {1, 0, 0, 1};
    look.endColor = {0, 0, 1, 0};
    bd::ParticleSystem& p = effect(look, {0, 100, 0});
    // Without speed or spread, particles start at rest at height 100, so only gravity moves them.
    p.setStartSpeed(0.0f);
    p.setShapeRadius(0.0f);
    p.play();
    // 45 frames are 0.75 seconds: the fall is about 0.5 * 9.81 * 0.75 * 0.75 = 2.76, to roughly
    // 97.2, and the colour is three quarters of the way from red to blue.
    run(sim, 45);
    ASSERT_EQ(sim.liveCount(), 50u);
    for (const bd::ParticleBillboard& b : sim.billboards()) {
        EXPECT_LT(b.centerSize.y, 97.5f);
        EXPECT_LT(b.color.r, 0.3f);
        EXPECT_GT(b.color.b, 0.7f);
    }
}

TEST_F(ParticleSimulatorTest, AnEffectThatGoesInactiveTakesItsParticlesAlong) {
    bd::ParticleSimulator sim;
    bd::ParticleSystem& p = effect(burstOf(20, 5.0f));
    bd::ParticleSystem& other = effect(burstOf(5, 5.0f));
    p.play();
    other.play();
    run(sim, 1);
    EXPECT_EQ(sim.liveCount(), 25u);
    p.sceneObject().setActive(false);
    run(sim, 1);
    EXPECT_EQ(sim.liveCount(), 5u);
}

TEST_F(ParticleSimulatorTest, AnEffectSwitchedOffAndOnBetweenFramesStartsEmpty) {
    bd::ParticleSimulator sim;
    bd::ParticleSystem& p = effect(burstOf(20, 5.0f));
    p.play();
    run(sim, 1);
    // No update runs between the two calls, so the simulator never meets the effect while it is
    // inactive.
    p.sceneObject().setActive(false);
    p.sceneObject().setActive(true);
    run(sim, 1);
    EXPECT_EQ(sim.liveCount(), 0u);  // and its old play is not burst again
    p.play();
    run(sim, 1);
    EXPECT_EQ(sim.liveCount(), 20u);
}

TEST_F(ParticleSimulatorTest, TheSameSeedPlaysTheSameAndTheGamesGeneratorIsLeftAlone) {
    bd::World twin;  // same default seed, never drawn from by the simulator
    bd::ParticleSimulator a(7), b(7);
    bd::ParticleSystem& p = effect(burstOf(40, 2.0f));
    p.play();
    run(a, 20);
    // Both simulators follow the same component, so the first one's run must not use up the play
    // for the second.
    run(b, 20);
    ASSERT_EQ(a.liveCount(), b.liveCount());
    for (std::size_t i = 0; i < a.liveCount(); ++i)
        EXPECT_EQ(a.billboards()[i].centerSize, b.billboards()[i].centerSize);
    EXPECT_EQ(world.random().next(), twin.random().next());
}

}  // namespace
