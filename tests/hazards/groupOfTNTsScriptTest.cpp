/*
 * Runs a moving group of TNT sticks in a real world and checks where it goes, how its sticks are
 * laid out and how they are let go. A fixture instantiates the group from the game's template with
 * a stick pool behind it; launch() then writes the path fields, activates the group, asks for
 * sticks and places it, in that order. The path cases go through two tests, one for the position
 * reached and one for the range of heights the group predicts. Some tests launch the same object
 * twice, so what an earlier activation leaves behind counts too.
 */
#include "hazards/groupOfTNTsScript.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "hazards/dynamiteScript.h"
#include "platform/core/run_frame.h"
#include "platform/core/world.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/mesh_renderer.h"
#include "pool/ObjectPooler.h"
#include "scenes/towerTemplates.h"

namespace {

using bd::SceneObject;

constexpr float pi = std::numbers::pi_v<float>;

struct PathCase {
    const char* name;
    // Selects the path: in the cases below 1 runs along x, 2 along y, 3 along both and 4 in a
    // circle, while 0 and 9 leave the group where it was put.
    int moveInt;
    float x0, x1, y0, y1, speed;
    int frames;  // at 1/60 s
    glm::vec2 expected;
};

// A group from the game's template, with a pool of sticks behind it.
class groupOfTNTsScriptTest : public ::testing::Test {
protected:
    groupOfTNTsScriptTest() {
        world.beginBuild();
        pool = &world.createObject("pool").addComponent<ObjectPooler>();
        pool->itemsToPool = {{8, scenes::tntStickTemplate(), true}};
        world.endBuild();
        object = &world.instantiate(scenes::movingGroupTemplate());
        // The group waits inactive so that launch() can write its fields before the activation
        // that takes them up.
        object->setActive(false);
        group = object->getComponent<groupOfTNTsScript>();
    }

    // As the world generator does it: fields while inactive, then activate, sticks, place.
    void launch(int moveInt, float x0, float x1, float y0, float y1, float speed, int sticks = 0) {
        group->moveInt = moveInt;
        group->x0 = x0;
        group->x1 = x1;
        group->y0 = y0;
        group->y1 = y1;
        group->speed = speed;
        object->setActive(true);
        group->createTNTs(sticks);
        // Placed last, so that sticks already made as children are carried along. For a circle
        // (x0, y0) is the centre, not a point of the path: the group reaches the rim only with its
        // first frame.
        object->transform().setPosition({x0, y0, 0.0f});
    }

    glm::vec2 where() const { return {object->transform().position().x, object->transform().position().y}; }

    bd::World world;
    ObjectPooler* pool = nullptr;
    SceneObject* object = nullptr;
    groupOfTNTsScript* group = nullptr;
};

class groupOfTNTsPathTest : public groupOfTNTsScriptTest, public ::testing::WithParamInterface<PathCase> {};

// The straight paths ease in and out like a cosine. In verticalQuarter, 20 frames are 1/3 s, the
// angle is pi / 3, and (1 - cos(pi / 3)) / 2 = 0.25 of the 6 units down gives y = -11.5.
TEST_P(groupOfTNTsPathTest, FollowsItsPath) {
    const PathCase& c = GetParam();
    launch(c.moveInt, c.x0, c.x1, c.y0, c.y1, c.speed);
    bd::test::runFrames(world, c.frames);
    EXPECT_NEAR(where().x, c.expected.x, 2e-3f);
    EXPECT_NEAR(where().y, c.expected.y, 2e-3f);
}

// The built-in player leaves a group's track out when its heights ahead miss a course: every
// position ahead must lie within them, and they must be no wider than the path.
TEST_P(groupOfTNTsPathTest, HeightsAheadHoldEveryPositionAhead) {
    const PathCase& c = GetParam();
    launch(c.moveInt, c.x0, c.x1, c.y0, c.y1, c.speed);
    bd::test::runFrames(world, c.frames);
    float low = 0.0f, high = 0.0f;
    group->heightsAhead(low, high);
    // Samples the next ten seconds in frame steps, starting one frame ahead. At speed pi a trip
    // there and back takes 2 s and the circle takes 6 s, so both are covered in full from whatever
    // point the case has reached.
    for (int k = 1; k <= 600; ++k) {
        const float y = group->positionIn(float(k) / 60.0f).y;
        ASSERT_GE(y, low) << k;
        ASSERT_LE(y, high) << k;
    }
    // The true height of the path: the y span for the vertical and diagonal kinds, the diameter of
    // the radius 4 circle, and nothing for the kinds that keep their height.
    const float path = c.moveInt == 2 || c.moveInt == 3 ? std::abs(c.y1 - c.y0) : c.moveInt == 4 ? 8.0f : 0.0f;
    // Keeps the range from being uselessly wide. The vertical path of 6 units may be predicted as
    // 9.01 at most, a level one as 0.01.
    EXPECT_LE(high - low, path * 1.5f + 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, groupOfTNTsPathTest,
    ::testing::Values(
        // Along x at y0: from x0 to x1 in pi / speed seconds, back in as long again.
        PathCase{"horizontalHalfway", 1, -4.0f, 4.0f, -10.0f, -20.0f, pi, 30, {0.0f, -10.0f}},
        PathCase{"horizontalFar", 1, -4.0f, 4.0f, -10.0f, -20.0f, pi, 60, {4.0f, -10.0f}},
        PathCase{"horizontalBack", 1, -4.0f, 4.0f, -10.0f, -20.0f, pi, 120, {-4.0f, -10.0f}},
        // Up and down at x0.
        PathCase{"verticalFar", 2, 3.0f, -7.0f, -10.0f, -16.0f, pi, 60, {3.0f, -16.0f}},
        PathCase{"verticalQuarter", 2, 3.0f, -7.0f, -10.0f, -16.0f, pi, 20, {3.0f, -10.0f - 6.0f * 0.25f}},
        // Both in step along the diagonal.
        PathCase{"diagonalFar", 3, -6.0f, 6.0f, -10.0f, -14.0f, pi, 60, {6.0f, -14.0f}},
        PathCase{"diagonalHalfway", 3, -6.0f, 6.0f, -10.0f, -14.0f, pi, 30, {0.0f, -12.0f}},
        // A circle of radius 4 around (0, -10) at 60 degrees a second, from (0, -6) toward -x.
        PathCase{"circleQuarter", 4, 0.0f, 99.0f, -10.0f, -6.0f, 1.0f, 90, {-4.0f, -10.0f}},
        PathCase{"circleHalf", 4, 0.0f, 99.0f, -10.0f, -6.0f, 1.0f, 180, {0.0f, -14.0f}},
        // No movement: the group stays where it was put.
        PathCase{"none", 0, 5.0f, -5.0f, -10.0f, -20.0f, 3.0f, 60, {5.0f, -10.0f}},
        PathCase{"unknownKind", 9, 5.0f, -5.0f, -10.0f, -20.0f, 3.0f, 60, {5.0f, -10.0f}},
        PathCase{"zeroSpeedFreezes", 1, -4.0f, 4.0f, -10.0f, -20.0f, 0.0f, 60, {-4.0f, -10.0f}}),
    [](const ::testing::TestParamInfo<PathCase>& p) { return p.param.name; });

TEST_F(groupOfTNTsScriptTest, CircleTakesItsFirstStepInTheFirstFrameAndTurnsBothWays) {
    launch(4, 0.0f, 0.0f, -10.0f, -6.0f, 1.0f);
    bd::test::runFrame(world);
    // Speed 1 turns 60 degrees a second, so one frame of 1/60 s turns one degree. A group that
    // waited a frame before stepping would still be at x = 0.
    const float oneDegree = pi / 180.0f;
    EXPECT_NEAR(where().x, -4.0f * std::sin(oneDegree), 1e-4f);
    EXPECT_NEAR(where().y, -10.0f + 4.0f * std::cos(oneDegree), 1e-4f);

    object->setActive(false);
    // launch() does not touch direction, so it is set here, while the group is inactive. The
    // second run must start from the top again: one degree left over from the first would shift y
    // by about 0.07, far beyond the tolerance.
    group->direction = -1;
    launch(4, 0.0f, 0.0f, -10.0f, -6.0f, 1.0f);
    bd::test::runFrames(world, 90);
    EXPECT_NEAR(where().x, 4.0f, 2e-3f);
    EXPECT_NEAR(where().y, -10.0f, 2e-3f);
}

TEST_F(groupOfTNTsScriptTest, CircleUsesX0AsThePartOfItsOffsetAndIgnoresX1) {
    // Offset (x0, y1 - y0) = (3, 4) from the centre (3, -10): radius 5, starting at (6, -6).
    launch(4, 3.0f, -50.0f, -10.0f, -6.0f, 0.0f);
    // Speed 0 stops the turning but not the placing, so one frame is still needed to bring the
    // group from the centre to its starting point.
    bd::test::runFrame(world);
    EXPECT_NEAR(where().x, 6.0f, 1e-5f);
    EXPECT_NEAR(where().y, -6.0f, 1e-5f);
}

TEST_F(groupOfTNTsScriptTest, ReusedCopyHoldsOnlyTheStepOfItsNewKind) {
    launch(1, -4.0f, 4.0f, -10.0f, -20.0f, pi);
    object->setActive(false);
    launch(2, 1.0f, 1.0f, -10.0f, -20.0f, pi);
    bd::test::runFrames(world, 60);
    EXPECT_NEAR(where().x, 1.0f, 1e-4f) << "the old sideways step must be gone";
    EXPECT_NEAR(where().y, -20.0f, 2e-3f);
}

TEST_F(groupOfTNTsScriptTest, DisableMovementStopsWhereItIsAndForgetsTheKind) {
    launch(1, -4.0f, 4.0f, -10.0f, -20.0f, pi);
    bd::test::runFrames(world, 30);
    // After 30 frames the group is halfway across, where it moves fastest, so a single further
    // step would break the exact comparison below.
    group->disableMovement();
    const glm::vec2 stopped = where();
    bd::test::runFrames(world, 30);
    EXPECT_EQ(where(), stopped);
    EXPECT_EQ(group->moveInt, 0);
    EXPECT_FALSE(group->moving());
    // Deactivating and activating again adds nothing back.
    object->setActive(false);
    // Activation takes up the movement named by moveInt, which disableMovement() has set to 0.
    object->setActive(true);
    EXPECT_FALSE(group->moving());
}

struct LayoutCase {
    int count;
    // Distances in x from the group: stick i stands at 2 * i - (count - 1), so four sticks give
    // -3, -1, 1 and 3. A count of zero or below gives none.
    std::vector<float> offsets;
};

class groupOfTNTsLayoutTest : public groupOfTNTsScriptTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(groupOfTNTsLayoutTest, SticksStandTwoApartCentredOnTheGroupAsItsChildren) {
    const LayoutCase& c = GetParam();
    // Puts the group away from its start before the sticks are made. A stick that was not its
    // child would stay near x = 10 when launch() moves the group to x = 3.
    object->transform().setPosition({10.0f, 0.0f, 0.0f});
    launch(0, 3.0f, 0.0f, -20.0f, 0.0f, 0.0f, c.count);
    ASSERT_EQ(group->dynamites.size(), c.offsets.size());
    EXPECT_EQ(group->srinkSubscriberCount(), c.offsets.size());
    for (std::size_t i = 0; i < c.offsets.size(); ++i) {
        SceneObject* stick = group->dynamites[i];
        EXPECT_EQ(stick->layer(), 14);
        EXPECT_EQ(stick->parent(), object);
        EXPECT_TRUE(stick->activeInHierarchy());
        // Made beside the group where it stood, then carried with it to its start.
        EXPECT_NEAR(stick->transform().position().x, 3.0f + c.offsets[i], 1e-5f);
        EXPECT_NEAR(stick->transform().position().y, -20.0f, 1e-5f);
        const dynamiteScript* d = stick->getComponent<dynamiteScript>();
        EXPECT_EQ(d->groupOfTNTsScriptRef, group);
        EXPECT_EQ(d->dynamiteType, dynamiteScript::Type::group);
    }
}

INSTANTIATE_TEST_SUITE_P(Counts, groupOfTNTsLayoutTest,
                         ::testing::Values(LayoutCase{-2, {}}, LayoutCase{0, {}}, LayoutCase{1, {0.0f}},
                                           LayoutCase{2, {-1.0f, 1.0f}}, LayoutCase{3, {-2.0f, 0.0f, 2.0f}},
                                           LayoutCase{4, {-3.0f, -1.0f, 1.0f, 3.0f}}));

TEST_F(groupOfTNTsScriptTest, SrinkRemovesEveryStickQuietlyOnceAndTheGroupMovesOnEmpty) {
    launch(1, -4.0f, 4.0f, -10.0f, -20.0f, pi, 3);
    bd::test::runFrames(world, 10);
    // A copy of the list, so the checks after srink() do not depend on what it does to the group's
    // own.
    const std::vector<SceneObject*> sticks = group->dynamites;
    // The counter is static and carries over between tests, so only its increase means anything.
    const int removedBefore = dynamiteScript::removedCount;
    std::vector<glm::vec3> leftAt;
    for (SceneObject* s : sticks) leftAt.push_back(s->transform().position());

    group->srink();
    EXPECT_EQ(dynamiteScript::removedCount, removedBefore + 3);
    EXPECT_EQ(group->srinkSubscriberCount(), 0u);
    for (SceneObject* s : sticks) {
        EXPECT_EQ(s->parent(), nullptr) << "a removed stick is let go of";
        EXPECT_FALSE(s->getComponent<dynamiteScript>()->explodeCollider->activeSelf()) << "no blast";
    }
    group->srink();
    EXPECT_EQ(dynamiteScript::removedCount, removedBefore + 3) << "raising again reaches nobody";

    // The group travels on for half a second while the sticks, no longer its children, must keep
    // the exact positions noted before srink().
    bd::test::runFrames(world, 30);
    EXPECT_TRUE(group->moving());
    for (std::size_t i = 0; i < sticks.size(); ++i)
        EXPECT_EQ(sticks[i]->transform().position(), leftAt[i]) << "stays where it was let go";
}

}  // namespace
