#include "hazards/myBoxScript.h"

#include <gtest/gtest.h>

#include "hazards/boxPlatformScript.h"
#include "hazards/boxWorld.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"

namespace {

using boxtest::BoxWorld;

class myBoxScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        game.frame();  // the clock starts: routines started now wait from a running clock
        platform = &game.placePlatform(-10.0f);
        box = platform->myBoxScripts[0];
    }

    // A collider of the character on `layer` appears inside box 0 for one physics step.
    void touch(int layer) {
        bd::SceneObject& collider = game.probe(layer, box->transform().position(), 0.5f);
        game.frame();
        collider.setActive(false);
    }

    bool intact() const {
        return box->meshRenderer->enabled() && box->platformCollider->enabled() && box->plankSphereCollider->enabled();
    }

    BoxWorld game;
    boxPlatformScript* platform = nullptr;
    myBoxScript* box = nullptr;
};

class breakingLayerTest : public myBoxScriptTest, public ::testing::WithParamInterface<int> {};

TEST_P(breakingLayerTest, OnlyTheBreakingCollidersBreakABox) {
    const int layer = GetParam();
    const bool breaks = layer == 7 || layer == 15;
    const int brokenBefore = myBoxScript::brokenCount;
    touch(layer);
    EXPECT_EQ(game.score->currentScore, breaks ? 1 : 0);
    EXPECT_EQ(intact(), !breaks);
    EXPECT_EQ(box->spikeParticles->playCount(), breaks ? 1 : 0);
    EXPECT_EQ(boxtest::activePieces(*box), breaks ? 4 : 0) << "one shattered version of four pieces flies";
    EXPECT_EQ(myBoxScript::brokenCount - brokenBefore, breaks ? 1 : 0);
    EXPECT_TRUE(box->sceneObject().activeSelf()) << "a broken box stays, invisible";
    for (int i = 1; i < 10; ++i) EXPECT_TRUE(platform->myBoxScripts[i]->meshRenderer->enabled()) << "box " << i;
}

INSTANTIATE_TEST_SUITE_P(Layers, breakingLayerTest, ::testing::Values(7, 15, 0, 8, 9, 14, 22));

TEST_F(myBoxScriptTest, ABoxBreaksOncePerActivation) {
    touch(15);
    touch(7);
    EXPECT_EQ(game.score->currentScore, 1);
}

TEST(myBoxScriptPathTest, TheSmashingSphereMeetsTheBoxesOnBothSidesOfItsPath) {
    // The character falls at z = 0: boxes 9 and 0 border its path on the right, 4 and 5 on the
    // left. A sphere of radius 1 breaks both, and none other, out to where the character can
    // steer. (Near the hub, where the wedges are narrow, it takes their neighbours as well.)
    for (float x : {-8.9f, -4.0f, 4.0f, 8.9f}) {
        BoxWorld fresh;
        boxPlatformScript& p = fresh.placePlatform(0.0f);
        bd::SceneObject& sphere = fresh.probe(15, {x, 0.0f, 0.0f}, 1.0f);
        fresh.frame();
        sphere.setActive(false);
        for (int i = 0; i < 10; ++i) {
            const bool expected = x > 0 ? (i == 0 || i == 9) : (i == 4 || i == 5);
            EXPECT_EQ(!p.myBoxScripts[i]->meshRenderer->enabled(), expected) << "x " << x << " box " << i;
        }
    }
}

TEST_F(myBoxScriptTest, AnIntactBoxVanishesOnTheEighteenthShrinkStep) {
    platform->srink();
    // One step a frame: the routine waits 0.016 s, a frame is 1/60 s.
    game.frames(17);
    EXPECT_TRUE(box->sceneObject().activeSelf());
    EXPECT_NEAR(box->transform().localScale().x, 1.0f - 17 * 0.05f, 1e-5f);
    game.frame();
    EXPECT_FALSE(box->sceneObject().activeSelf());
    EXPECT_TRUE(platform->sceneObject().activeSelf()) << "the platform itself stays";
    EXPECT_EQ(platform->srinkSubscriberCount(), 0u);
}

TEST_F(myBoxScriptTest, ABrokenBoxDoesNotShrink) {
    touch(7);
    platform->srink();
    game.frames(30);
    EXPECT_TRUE(box->sceneObject().activeSelf());
    EXPECT_EQ(box->transform().localScale(), glm::vec3(1.0f));
    EXPECT_FALSE(box->meshRenderer->enabled());
    EXPECT_FALSE(platform->myBoxScripts[1]->sceneObject().activeSelf());
}

TEST_F(myBoxScriptTest, ShrinkingStoppedByDeactivationStartsWholeNextTime) {
    platform->srink();
    game.frames(6);
    platform->sceneObject().setActive(false);
    game.frames(30);
    EXPECT_TRUE(box->sceneObject().activeSelf()) << "it stopped shrinking before it vanished";
    platform->sceneObject().setActive(true);
    EXPECT_EQ(box->transform().localScale(), glm::vec3(1.0f));
    game.frames(30);
    EXPECT_EQ(box->transform().localScale(), glm::vec3(1.0f)) << "the old routine is gone";
}

TEST_F(myBoxScriptTest, APassedPlatformRaisedTwiceShrinksFasterButEndsTheSame) {
    platform->srink();
    platform->srink();
    game.frames(9);
    EXPECT_FALSE(box->sceneObject().activeSelf());
}

}  // namespace
