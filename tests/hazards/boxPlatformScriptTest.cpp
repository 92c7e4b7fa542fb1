/*
 * Puts platforms of ten boxes through colouring, the swap of boxes for dynamite, shrinking and
 * reuse from the object pool, inside a headless BoxWorld. A box is broken by placing a trigger
 * sphere on layer 15 over it and running one frame; the break gives the box a shattered version as
 * a child, whose pieces are then inspected. The shrink tests read the platform's subscriber count,
 * which drops when a box is switched off and rises when a stick takes its place. The reuse fixture
 * leaves one platform in a used state, sweeps it into the pool, and lets its tests ask for it
 * again.
 */
#include "hazards/boxPlatformScript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "hazards/boxWorld.h"
#include "hazards/dynamiteScript.h"
#include "hazards/myBoxScript.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/mesh_renderer.h"

namespace {

using boxtest::BoxWorld;

// One row of level data: `start` and `step` go to boxPlatformCreated, and expected[i] is the
// palette index box i must wear. With start 3 and step 4, box 4 gets 3 + 4 * 4 = 19, reduced to 9.
struct ColourCase {
    const char* name;
    int start;
    int step;
    std::array<int, 10> expected;
};

class boxPlatformColourTest : public ::testing::TestWithParam<ColourCase> {};

// The pieces of a box's shattered version, out after a break.
std::vector<const bd::MeshRenderer*> flyingPieces(const myBoxScript& box) {
    // Goes down two levels, since the children of a box are its versions and their children the
    // pieces. The filter is needed because pieces at rest stay in the hierarchy, switched off.
    std::vector<const bd::MeshRenderer*> out;
    for (bd::SceneObject* version : box.sceneObject().children())
        for (bd::SceneObject* piece : version->children())
            if (piece->activeSelf()) out.push_back(piece->getComponent<bd::MeshRenderer>());
    return out;
}

TEST_P(boxPlatformColourTest, EveryPieceOfBoxIGetsColourStartPlusIStepModTen) {
    const ColourCase& c = GetParam();
    BoxWorld game;
    const auto palette = scenes::boxInnerSideMaterials();
    // No shattered version exists yet, because BoxWorld's kinds are made on demand. The colour set
    // here therefore has to reach pieces that are made later, at the break.
    boxPlatformScript& platform = game.placePlatform(0.0f, 9, c.start, c.step);
    ASSERT_EQ(platform.myBoxScripts.size(), 10u);
    // Every box at once: a smashing sphere across the whole disc.
    bd::SceneObject& smash = game.probe(15, {0.0f, 0.0f, 0.0f}, 10.0f);
    game.frame();
    smash.setActive(false);
    for (int i = 0; i < 10; ++i) {
        const myBoxScript& box = *platform.myBoxScripts[i];
        // The intact box itself and the four pieces it broke into wear the platform's colour.
        ASSERT_EQ(box.brokenPiecesMeshrenderers[0], box.meshRenderer);
        std::vector<const bd::MeshRenderer*> coloured = flyingPieces(box);
        // Asserted rather than expected, so a box that did not break ends the test here with its
        // index instead of passing on too few pieces.
        ASSERT_EQ(coloured.size(), 4u) << "box " << i;
        coloured.push_back(box.meshRenderer);
        for (const bd::MeshRenderer* piece : coloured) {
            // Slots 0 and 1 are both indexed below, so the count has to hold first. Slot 0 carries
            // the platform's colour, slot 1 the box's outer look.
            ASSERT_EQ(piece->sharedMaterials().size(), 2u);
            // The palette's own material, shared, not a copy.
            EXPECT_EQ(piece->sharedMaterials()[0], palette[c.expected[i]]) << "box " << i;
            EXPECT_NE(piece->sharedMaterials()[1], nullptr);
        }
    }
}

// The rows cover the wrap at ten (7 + 3 * 1 = 10 gives 0), a start beyond the palette (13 gives 3)
// and a step that skips colours (3 + 2 * 4 = 11 gives 1). The lambda turns `name` into the test's
// suffix, so names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(LevelData, boxPlatformColourTest,
                         ::testing::Values(ColourCase{"allZero", 0, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
                                           ColourCase{"stepOneWraps", 7, 1, {7, 8, 9, 0, 1, 2, 3, 4, 5, 6}},
                                           ColourCase{"startReduced", 13, 0, {3, 3, 3, 3, 3, 3, 3, 3, 3, 3}},
                                           ColourCase{"stepFour", 3, 4, {3, 7, 1, 5, 9, 3, 7, 1, 5, 9}}),
                         [](const auto& testInfo) { return testInfo.param.name; });

TEST(boxPlatformScriptTest, SlotOneKeepsItsLookThroughRecolouring) {
    BoxWorld game;
    // With step 0 the ten boxes share colour 2, so the choice of box 4 has no bearing on the
    // result.
    boxPlatformScript& platform = game.placePlatform(0.0f, 9, 2, 0);
    const bd::MeshRenderer& box = *platform.myBoxScripts[4]->brokenPiecesMeshrenderers[0];
    // Kept before the recolouring, to have the old material to compare with afterwards.
    const bd::MaterialRef outer = box.sharedMaterials()[1];
    platform.boxPlatformCreated(5, 0);
    EXPECT_EQ(box.sharedMaterials()[0], scenes::boxInnerSideMaterials()[5]);
    EXPECT_EQ(box.sharedMaterials()[1], outer);
}

TEST(boxPlatformScriptTest, SrinkWithoutSubscribersDoesNothing) {
    BoxWorld game;
    boxPlatformScript& platform = game.placePlatform(0.0f);
    // Switching a box off takes it out of the shrink subscribers, which brings the count to zero
    // without a shrink having run.
    for (myBoxScript* box : platform.myBoxScripts) box->sceneObject().setActive(false);
    ASSERT_EQ(platform.srinkSubscriberCount(), 0u);
    platform.srink();
    // Half a second, longer than the 20 frames in which the shrink test further down sees its
    // boxes gone.
    game.frames(30);
    EXPECT_TRUE(platform.sceneObject().activeSelf());
}

TEST(boxPlatformScriptTest, ChangeToTNTPutsSticksWhereTheListedBoxesWere) {
    BoxWorld game;
    boxPlatformScript& platform = game.placePlatform(-6.0f);
    // Read before the swap, while the boxes are still in play.
    const glm::vec3 at2 = platform.myBoxScripts[2]->transform().position();
    const glm::vec3 at5 = platform.myBoxScripts[5]->transform().position();
    platform.changeToTNT({2, 5});

    EXPECT_FALSE(platform.myBoxScripts[2]->sceneObject().activeSelf());
    EXPECT_FALSE(platform.myBoxScripts[5]->sceneObject().activeSelf());
    ASSERT_EQ(platform.myBoxScripts[2]->dynamites.size(), 1u);
    ASSERT_EQ(platform.myBoxScripts[5]->dynamites.size(), 1u);
    bd::SceneObject* stick2 = platform.myBoxScripts[2]->dynamites[0];
    bd::SceneObject* stick5 = platform.myBoxScripts[5]->dynamites[0];
    EXPECT_NE(stick2, stick5);
    for (auto [stick, at] : {std::pair{stick2, at2}, std::pair{stick5, at5}}) {
        EXPECT_TRUE(stick->activeInHierarchy());
        // The stick hangs under the platform and not under its box: the box is switched off by the
        // swap, and a child of it would be inactive too.
        EXPECT_EQ(stick->parent(), &platform.sceneObject());
        EXPECT_NEAR(glm::distance(stick->transform().position(), at), 0.0f, 1e-4f);
        EXPECT_EQ(stick->getComponent<dynamiteScript>()->boxPlatformScriptRef, &platform);
    }
    // Eight boxes and two sticks go when the platform is passed.
    EXPECT_EQ(platform.srinkSubscriberCount(), 10u);
}

TEST(boxPlatformScriptTest, ABoxListedTwiceGetsTwoSticksAtItsPlace) {
    BoxWorld game;
    boxPlatformScript& platform = game.placePlatform(-6.0f);
    const glm::vec3 at3 = platform.myBoxScripts[3]->transform().position();
    // Sticks are counted per listing, not per box. The box itself can leave the subscribers just
    // once, hence 10 - 1 + 2 = 11 at the end.
    platform.changeToTNT({3, 3});

    const std::vector<bd::SceneObject*>& sticks = platform.myBoxScripts[3]->dynamites;
    ASSERT_EQ(sticks.size(), 2u);
    EXPECT_NE(sticks[0], sticks[1]);
    for (bd::SceneObject* stick : sticks) {
        EXPECT_TRUE(stick->activeInHierarchy());
        EXPECT_NEAR(glm::distance(stick->transform().position(), at3), 0.0f, 1e-4f);
    }
    // Nine boxes and both sticks go when the platform is passed.
    EXPECT_EQ(platform.srinkSubscriberCount(), 11u);
}

// The copy is used, passed, swept back into the pool and handed out again.
class reusedPlatformTest : public ::testing::Test {
protected:
    // Leaves four different traces for the reuse to clear: box 0 broken, box 3 swapped for a
    // stick, box 6 switched off and box 8 caught in the middle of its shrink. The sweep has to
    // come last, with those states still standing.
    void SetUp() override {
        // One copy per look, so the second request gets the same one back.
        platform = &game.placePlatform(0.0f);
        myBoxScript& broken = *platform->myBoxScripts[0];
        bd::SceneObject& smash = game.probe(15, broken.transform().position(), 0.5f);
        game.frame();
        // Off after its one frame, so that the probe cannot break anything in the frames that
        // follow.
        smash.setActive(false);
        ASSERT_FALSE(broken.platformCollider->enabled());
        platform->changeToTNT({3});
        stick = platform->myBoxScripts[3]->dynamites.at(0);
        platform->myBoxScripts[6]->sceneObject().setActive(false);  // as if shrunk away
        platform->myBoxScripts[8]->startSrink();
        game.frames(5);  // still shrinking when the sweep comes
        // The platform stands at y = 0, above the -1 passed here; the assertion below makes sure
        // the sweep really took it.
        game.pool->deactivateUselessObjects(-1.0f);
        ASSERT_FALSE(platform->sceneObject().activeInHierarchy());
    }

    BoxWorld game{{{1, scenes::dayBoxPlatformTemplate(), false}, {4, scenes::tntStickTemplate(), true}}};
    boxPlatformScript* platform = nullptr;
    bd::SceneObject* stick = nullptr;
};

TEST_F(reusedPlatformTest, ComesBackWithAllTenBoxesWholeAndNoOldSticks) {
    boxPlatformScript& again = game.placePlatform(-20.0f);
    // Without this the checks below could pass on a fresh copy that had nothing to clear.
    ASSERT_EQ(&again, platform);
    for (int i = 0; i < 10; ++i) {
        const myBoxScript& box = *again.myBoxScripts[i];
        EXPECT_TRUE(box.sceneObject().activeInHierarchy()) << "box " << i;
        EXPECT_TRUE(box.platformCollider->isActiveAndEnabled()) << "box " << i;
        EXPECT_TRUE(box.plankSphereCollider->isActiveAndEnabled()) << "box " << i;
        EXPECT_TRUE(box.meshRenderer->isActiveAndEnabled()) << "box " << i;
        // Box 8 is the one at stake: it was swept away part way through its shrink.
        EXPECT_EQ(box.transform().localScale(), glm::vec3(1.0f)) << "box " << i;
        // Box 0 broke only five frames before the sweep, far less than the three seconds its
        // pieces fly, so they were still out at that moment.
        EXPECT_EQ(boxtest::activePieces(box), 0) << "box " << i;
    }
    EXPECT_FALSE(stick->activeInHierarchy()) << "the stick of the last use stays in the pool";
    EXPECT_EQ(again.srinkSubscriberCount(), 10u) << "the ten boxes, nothing of the last use";
}

TEST_F(reusedPlatformTest, BoxesOfTheReusedPlatformBreakAndShrinkAgain) {
    boxPlatformScript& again = game.placePlatform(-20.0f);
    // A baseline, so that whatever the break in SetUp added to the score does not count here.
    const int before = game.score->currentScore;
    bd::SceneObject& smash = game.probe(15, again.myBoxScripts[0]->transform().position(), 0.5f);
    game.frame();
    smash.setActive(false);
    EXPECT_EQ(game.score->currentScore, before + 1);
    EXPECT_EQ(boxtest::activePieces(*again.myBoxScripts[0]), 4);

    again.srink();
    game.frames(20);
    // Starts at 1 because box 0 was broken just above and takes no part in the shrink.
    for (int i = 1; i < 10; ++i) EXPECT_FALSE(again.myBoxScripts[i]->sceneObject().activeSelf()) << "box " << i;
    EXPECT_TRUE(again.myBoxScripts[0]->sceneObject().activeSelf()) << "broken: stays, invisible";
}

TEST_F(reusedPlatformTest, ALivePlatformIsNotTouched) {
    boxPlatformScript& again = game.placePlatform(-20.0f);
    again.myBoxScripts[6]->sceneObject().setActive(false);
    // placePlatform makes this call while the copy is still switched off. Here the platform is in
    // play, and a box that has gone must not be brought back by a recolouring.
    again.boxPlatformCreated(4, 0);
    EXPECT_FALSE(again.myBoxScripts[6]->sceneObject().activeSelf());
}

}  // namespace
