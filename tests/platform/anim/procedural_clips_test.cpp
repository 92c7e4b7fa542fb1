/*
 * Plays short clips on a child object when triggers fire on its parent's animator, and shrinks a
 * mesh away after a delay. The clips move only the child, so the parent that the game moves keeps
 * its position and scale. Both parts must also start afresh when their object is switched off and
 * on. Time passes only through runFrame and runFrames, so the frame counts decide which part of a
 * curve is checked.
 */
#include <gtest/gtest.h>

#include "../core/run_frame.h"
#include "platform/anim/animator.h"
#include "platform/anim/procedural_clips.h"
#include "platform/anim/shrink_away.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/render/mesh_renderer.h"

namespace {

// A moved object with its animator, and a look child that plays a squash on "landed" and a
// held flattening on "died".
struct ClipFixture : ::testing::Test {
    // Members are initialised in the order they are declared, so the world has to come first and
    // the body before the look, which is created as its child.
    bd::World world;
    bd::SceneObject& body = world.createObject("body");
    bd::Animator& animator = body.addComponent<bd::Animator>();
    bd::SceneObject& look = world.createObject("look", &body);
    bd::ProceduralClips* clips = nullptr;
    const glm::vec3 restPosition{0.0f, 0.5f, 0.0f};

    void SetUp() override {
        look.transform().setLocalPosition(restPosition);
        clips = &look.addComponent<bd::ProceduralClips>();
        clips->animator = &animator;
        // The squash key lies at 0.1 s and the empty key at 0.2 s brings the look back to rest.
        // The last flag is what sets "died" apart: with it true the clip holds its final pose.
        clips->addClip({"landed", {{0.1f, {{0, -0.3f, 0}, {0, 0, 0}, {1.4f, 0.6f, 1.4f}}}, {0.2f, {}}}, false, false});
        clips->addClip({"died", {{0.1f, {{0, 0, 0}, {0, 0, 30}, {2.0f, 0.1f, 2.0f}}}}, false, true});
        body.transform().setPosition({3.0f, 7.0f, 0.0f});
        bd::test::runFrame(world);
    }
};

TEST_F(ClipFixture, TriggerPlaysTheCurveOnTheLookAndEndsAtRestWithoutMovingTheBody) {
    animator.setTrigger("landed");
    bd::test::runFrames(world, 5);  // 1/12 s: close to the squash key
    // On a straight line from rest, 0.083 of 0.1 s gives a height of about 0.67, a width of 1.33
    // and a drop of 0.25, inside the bounds below.
    ASSERT_NE(clips->playing(), nullptr);
    EXPECT_LT(look.transform().localScale().y, 0.75f);
    EXPECT_GT(look.transform().localScale().x, 1.25f);
    EXPECT_LT(look.transform().localPosition().y, restPosition.y - 0.2f);

    // 15 frames in all are 0.25 s, past the last key at 0.2 s.
    bd::test::runFrames(world, 10);
    EXPECT_EQ(clips->playing(), nullptr);
    EXPECT_EQ(look.transform().localScale(), glm::vec3(1.0f));
    EXPECT_EQ(look.transform().localPosition(), restPosition);
    EXPECT_EQ(body.transform().position(), glm::vec3(3.0f, 7.0f, 0.0f));
    EXPECT_EQ(body.transform().localScale(), glm::vec3(1.0f));
}

TEST_F(ClipFixture, UnknownTriggersAreIgnoredTheLatestKnownOneWinsAndAHeldClipStays) {
    animator.setTrigger("jump");
    bd::test::runFrame(world);
    EXPECT_EQ(clips->playing(), nullptr);

    animator.setTrigger("landed");
    // Both are set before a frame runs, so the clips see them together and have to pick the later
    // one.
    animator.setTrigger("died");
    bd::test::runFrames(world, 30);
    ASSERT_NE(clips->playing(), nullptr);
    EXPECT_EQ(clips->playing()->trigger, "died");
    EXPECT_FLOAT_EQ(look.transform().localScale().y, 0.1f);

    // Switched off and on again, it is back at rest and does not replay the old trigger.
    look.setActive(false);
    look.setActive(true);
    bd::test::runFrame(world);
    EXPECT_EQ(clips->playing(), nullptr);
    EXPECT_EQ(look.transform().localScale(), glm::vec3(1.0f));
}

TEST(ShrinkAway, ShrinksTheMeshAfterItsDelayAndGivesItBackOnTheNextActivation) {
    bd::World world;
    bd::SceneObject& piece = world.createObject("piece");
    const bd::Mesh full{bd::MeshKind::box, {2.0f, 1.0f, 2.0f}, {1.0f, 0.0f, 0.0f}};
    bd::MeshRenderer& renderer = piece.addComponent<bd::MeshRenderer>(full, nullptr);
    bd::ShrinkAway& shrink = piece.addComponent<bd::ShrinkAway>();
    shrink.delay = 0.5f;
    shrink.duration = 0.5f;
    shrink.setRenderer(&renderer);

    // 20 frames are 0.33 s, still within the delay. With 45 more it is 1.08 s, past the delay and
    // the duration of 0.5 s each.
    bd::test::runFrames(world, 20);
    EXPECT_EQ(renderer.mesh().size, full.size);
    bd::test::runFrames(world, 45);
    EXPECT_EQ(renderer.mesh().size, glm::vec3(0.0f));
    EXPECT_EQ(renderer.mesh().center, glm::vec3(0.0f));
    // The mesh itself shrinks, its centre along with its size; the object's transform is left
    // alone.
    EXPECT_EQ(piece.transform().localScale(), glm::vec3(1.0f));

    piece.setActive(false);
    piece.setActive(true);
    // Checked before another frame runs, so the mesh must come back with the activation itself.
    EXPECT_EQ(renderer.mesh().size, full.size);
    EXPECT_EQ(renderer.mesh().center, full.center);
    // And shrinks away again on that flight.
    bd::test::runFrames(world, 65);
    EXPECT_EQ(renderer.mesh().size, glm::vec3(0.0f));
}

}  // namespace
