/*
 * Exercises the end-of-level platform from layout to destruction: where its boxes land, which
 * colour each gets, and how a growing sphere breaks them. endOfLevelWorld fills a pool, sets the
 * look and colour factors, activates the platform and indexes the boxes found after its first
 * frame. The destruction tests then send a probe body through the platform's trigger and step
 * frames while watching the sphere's radius. Order matters: layout inputs go in before activation,
 * and the collider size is announced before the dive whose growth it should direct.
 */
#include "world/boxPlane.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "hazards/boxWorld.h"
#include "hazards/myBoxScriptEOL.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/mesh_renderer.h"

namespace {

using boxtest::BoxWorld;

constexpr float platformY = -300.0f;

// Negative, so it can't be mistaken for a real pool count; withBoxes then leaves the box entry out
// altogether.
constexpr int noBoxes = -1;

std::vector<ObjectPoolItem> withBoxes(int boxes, int isDay) {
    // Without boxes the layout finds none and the platform is just its sphere and triggers.
    if (boxes == noBoxes) return {{1, scenes::endOfLevelPlatformTemplate(), false}};
    return {{1, scenes::endOfLevelPlatformTemplate(), false},
            {boxes, isDay ? scenes::dayEndOfLevelBoxTemplate() : scenes::nightEndOfLevelBoxTemplate(), false}};
}

// The end-of-level platform placed as the generator places it, then its first frame.
class endOfLevelWorld {
public:
    explicit endOfLevelWorld(int boxes, int isDay = 1, glm::ivec3 factors = {0, 0, 0}) : game(withBoxes(boxes, isDay)) {
        // The look and the three factors are in place before setActive(true), so the platform's
        // first frame already runs with them. With the default zero factors every box takes colour
        // 0.
        game.manager->isDay = isDay;
        game.generator->aFact = factors.x;
        game.generator->bFact = factors.y;
        game.generator->cFact = factors.z;
        game.frame();
        platform = game.pool->GetPooledObject(11);
        platform->transform().setPosition({0.0f, platformY, 0.0f});
        platform->setActive(true);
        plane = platform->getComponent<boxPlane>();
        game.frame();
        for (bd::SceneObject* child : platform->children()) {
            if (!child->getComponent<myBoxScriptEOL>()) continue;
            const glm::vec3 p = child->transform().localPosition();
            // Inverts the layout's position = 2 * index - 40: x = 38 gives i = 39 and z = -40
            // gives j = 0, stored at 39 * 40 + 0 = 1560. The exact comparison below rejects a box
            // that is merely near a cell, leaving that cell null; small whole numbers are exact in
            // a float, so no tolerance is needed.
            const int i = int(std::lround((p.x + 40.0f) / 2.0f)), j = int(std::lround((p.z + 40.0f) / 2.0f));
            if (i >= 0 && i < 40 && j >= 0 && j < 40 &&
                p == glm::vec3(2.0f * float(i) - 40.0f, 0.0f, 2.0f * float(j) - 40.0f))
                grid[std::size_t(i * 40 + j)] = child;
        }
    }

    // The box laid out at column i, row j.
    bd::SceneObject* boxAt(int i, int j) const { return grid[std::size_t(i * 40 + j)]; }
    // Counts boxes wherever they sit, unlike the grid, so a misplaced box still shows up here.
    std::vector<bd::SceneObject*> boxes() const {
        std::vector<bd::SceneObject*> out;
        for (bd::SceneObject* child : platform->children())
            if (child->getComponent<myBoxScriptEOL>()) out.push_back(child);
        return out;
    }
    // Reads the colour from the first broken piece, not from the box's own meshRenderer; the box
    // must have at least one piece.
    static bd::MaterialRef colourOf(const bd::SceneObject& box) {
        return box.getComponent<myBoxScriptEOL>()->brokenPiecesMeshrenderers[0]->sharedMaterials()[0];
    }

    // The diving character's body passes the platform's trigger here.
    void diveThrough(float x) {
        // The frame lets physics report the entry; the body is then switched off so that it plays
        // no part in the frames a test runs afterwards.
        bd::SceneObject& body = game.probe(8, {x, platformY + 14.0f, -30.0f}, 1.0f, false);
        game.frame();
        body.setActive(false);
    }

    BoxWorld game;
    bd::SceneObject* platform = nullptr;
    boxPlane* plane = nullptr;
    // One slot per cell, column by column. The initialiser runs before the constructor's body,
    // which writes into it.
    std::vector<bd::SceneObject*> grid = std::vector<bd::SceneObject*>(1600, nullptr);
};

TEST(boxPlaneLayoutTest, FortyByFortyBoxesOfTheLooksLayerSpanTheField) {
    for (int isDay : {1, 0}) {
        endOfLevelWorld eol(1600, isDay);
        const auto boxes = eol.boxes();
        ASSERT_EQ(boxes.size(), 1600u);
        for (bd::SceneObject* box : boxes) {
            EXPECT_EQ(box->layer(), isDay ? 23 : 24);
            EXPECT_TRUE(box->activeInHierarchy());
            EXPECT_EQ(box->transform().position().y, platformY);
        }
        EXPECT_NE(eol.boxAt(0, 0), nullptr);
        EXPECT_NE(eol.boxAt(39, 39), nullptr);
        // Positions mark a box's low corner, not its centre, so the last column starts at 2 * 39 -
        // 40 = 38 and the field is not symmetric about zero.
        EXPECT_EQ(eol.boxAt(0, 0)->transform().position(), glm::vec3(-40.0f, platformY, -40.0f));
        EXPECT_EQ(eol.boxAt(39, 0)->transform().position(), glm::vec3(38.0f, platformY, -40.0f));
    }
}

// Parented keeping their world pose: under a turned platform the boxes keep their own world
// rotation; under a plain one nothing needs working out, and they end the same.
TEST(boxPlaneLayoutTest, BoxesKeepTheirWorldRotationAsTheyAreParented) {
    for (float degrees : {0.0f, 30.0f}) {
        // Built by hand because endOfLevelWorld activates the platform unturned, and the turn must
        // be set before the layout runs.
        BoxWorld game(withBoxes(4, 1));
        game.frame();
        bd::SceneObject* platform = game.pool->GetPooledObject(11);
        const glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f));
        platform->transform().setPosition({0.0f, platformY, 0.0f});
        platform->transform().setLocalRotation(turn);
        platform->setActive(true);
        game.frame();
        for (bd::SceneObject* child : platform->children()) {
            if (!child->getComponent<myBoxScriptEOL>()) continue;
            const glm::quat world = child->transform().rotation();
            // A quaternion and its negative are the same rotation, so the absolute dot product
            // with the identity is 1 for either sign.
            EXPECT_NEAR(std::abs(glm::dot(world, glm::quat(1.0f, 0.0f, 0.0f, 0.0f))), 1.0f, 1e-6f) << degrees;
            EXPECT_NEAR(glm::length(child->transform().lossyScale() - glm::vec3(1.0f)), 0.0f, 1e-6f) << degrees;
        }
    }
}

struct FactorCase {
    const char* name;
    glm::ivec3 factors;
    struct Box {
        int i, j, colour;
    };
    // Colours worked out by hand, independent of the formula the test loops over. In "diagonal",
    // box (3, 2) gives 0 + 3 * 2 + 2 * 5 = 16, hence colour 6.
    std::vector<Box> boxes;
};

class boxPlaneColourTest : public ::testing::TestWithParam<FactorCase> {};

TEST_P(boxPlaneColourTest, BoxIJGetsAPlusIBPlusJCModTen) {
    const FactorCase& c = GetParam();
    endOfLevelWorld eol(1600, 1, c.factors);
    const auto palette = scenes::boxInnerSideMaterials();
    for (const auto& b : c.boxes) {
        bd::SceneObject* box = eol.boxAt(b.i, b.j);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(endOfLevelWorld::colourOf(*box), palette[b.colour]) << "box " << b.i << ", " << b.j;
    }
    // Every box, against the formula.
    for (int i = 0; i < 40; ++i)
        for (int j = 0; j < 40; ++j)
            ASSERT_EQ(endOfLevelWorld::colourOf(*eol.boxAt(i, j)),
                      palette[(c.factors.x + i * c.factors.y + j * c.factors.z) % 10]);
}

INSTANTIATE_TEST_SUITE_P(LevelData, boxPlaneColourTest,
                         ::testing::Values(FactorCase{"single", {3, 0, 0}, {{0, 0, 3}, {17, 29, 3}, {39, 39, 3}}},
                                           FactorCase{"diagonal", {0, 2, 5}, {{1, 1, 7}, {3, 2, 6}, {0, 0, 0}}},
                                           FactorCase{"stripes", {0, 1, 0}, {{4, 0, 4}, {14, 7, 4}, {9, 39, 9}}}),
                         [](const auto& testInfo) { return testInfo.param.name; });

TEST(boxPlaneDestructionTest, TheSphereAppearsBelowTheEnteringBody) {
    endOfLevelWorld eol(noBoxes);
    bd::SceneObject& sphere = *eol.plane->destructonSphere;
    EXPECT_FALSE(sphere.activeSelf());
    eol.diveThrough(5.0f);
    EXPECT_TRUE(sphere.activeInHierarchy());
    // Only x follows the body: it entered at z = -30 and 14 above the platform, yet the sphere
    // sits at z = 0 and the platform's height.
    EXPECT_EQ(sphere.transform().position(), glm::vec3(5.0f, platformY, 0.0f));
    EXPECT_EQ(sphere.layer(), 22);
}

TEST(boxPlaneDestructionTest, OnlyTheCharactersBodyStartsIt) {
    endOfLevelWorld eol(noBoxes);
    for (int layer : {7, 15, 0, 22}) {
        bd::SceneObject& other = eol.game.probe(layer, {0.0f, platformY + 14.0f, -30.0f}, 1.0f, false);
        eol.game.frame();
        other.setActive(false);
    }
    EXPECT_FALSE(eol.plane->destructonSphere->activeSelf());
}

// The radius after each growth step, until the routine ends.
std::vector<float> growth(endOfLevelWorld& eol) {
    std::vector<float> radii;
    const bd::SphereCollider& collider = *eol.plane->explosionCollider;
    // Growth is counted from the radius at the call, so steps taken earlier are not in the result.
    float last = collider.radius();
    for (int frame = 0; frame < 90; ++frame) {
        eol.game.frame();
        if (collider.radius() != last) radii.push_back(last = collider.radius());
    }
    return radii;
}

TEST(boxPlaneDestructionTest, GrowsTowardTheAnnouncedSizePlusThreeAndStopsOnceItIsPassed) {
    endOfLevelWorld eol(noBoxes);
    eol.game.score->setEOLColliderSize(30.0f);
    eol.diveThrough(0.0f);
    const std::vector<float> radii = growth(eol);
    ASSERT_EQ(radii.size(), 16u);
    // Each step covers 14% of the distance left to 30 + 3 = 33. From a radius of 0.2 that is 0.2 +
    // 0.14 * 32.8 = 4.792, then 4.792 + 0.14 * 28.208 = 8.741. Aiming past the size is what lets
    // the radius cross 30, at step 16.
    const float expected[] = {4.792f, 8.741f, 12.137f, 15.058f};
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(radii[k], expected[k], 2e-3f) << "step " << k + 1;
    EXPECT_LT(radii[14], 30.0f);
    EXPECT_GE(radii[15], 30.0f);
    EXPECT_LT(radii[15], 30.5f);
}

TEST(boxPlaneDestructionTest, WithoutAnAnnouncedSizeItTakesOneSmallStep) {
    endOfLevelWorld eol(noBoxes);
    eol.diveThrough(0.0f);
    const std::vector<float> radii = growth(eol);
    ASSERT_EQ(radii.size(), 1u);
    // The same rule with a size of 0 aims at 3: 0.2 + 0.14 * 2.8 = 0.592, which is already past 0,
    // so growth ends.
    EXPECT_NEAR(radii[0], 0.592f, 1e-5f);
}

TEST(boxPlaneDestructionTest, ASizeAnnouncedWhileGrowingStopsItButKeepsTheTarget) {
    endOfLevelWorld eol(noBoxes);
    eol.game.score->setEOLColliderSize(30.0f);
    eol.diveThrough(0.0f);
    eol.game.frames(6);  // two steps in
    // The radius is about 8.74 here, still under 10, so one more step follows. Had the target
    // moved to 13, that step would reach only about 9.34 and growth would go on.
    eol.game.score->setEOLColliderSize(10.0f);
    const std::vector<float> radii = growth(eol);
    // Steps 3 and 4 still aim at 33: 12.14 is past 10, so it stops there.
    ASSERT_EQ(radii.size(), 1u);
    EXPECT_NEAR(radii[0], 12.137f, 2e-3f);
}

TEST(boxPlaneDestructionTest, GrowingThroughTheFieldBreaksEveryBoxItReachesOnce) {
    endOfLevelWorld eol(1600);
    eol.game.score->setEOLColliderSize(10.0f);
    // The count is static and carries over from earlier tests, so only the difference is compared.
    const int brokenBefore = myBoxScriptEOL::brokenCount;
    eol.diveThrough(0.0f);
    eol.game.frames(60);
    int broken = 0;
    for (bd::SceneObject* box : eol.boxes()) {
        const auto& script = *box->getComponent<myBoxScriptEOL>();
        // Shifts from the box's corner to the middle of its tile, the point the distance is
        // measured from.
        const glm::vec3 tile = box->transform().position() + glm::vec3(1.0f, -0.5f, 1.0f);
        const float reach = glm::length(tile - glm::vec3(0.0f, platformY, 0.0f));
        const bool hidden = !script.meshRenderer->enabled();
        broken += hidden ? 1 : 0;
        const float radius = eol.plane->explosionCollider->radius();
        // A box is reached when its middle is about 1 beyond the sphere's radius. Between 0.9 and
        // 1.1 nothing is asserted, as the outcome there is too close to call.
        if (reach < radius + 0.9f) {
            EXPECT_TRUE(hidden) << "reach " << reach;
        }
        if (reach > radius + 1.1f) {
            EXPECT_FALSE(hidden) << "reach " << reach;
        }
        EXPECT_TRUE(box->activeSelf()) << "a broken box stays, invisible";
    }
    // There is one tile per 4 square units, so a circle of radius 11 holds about 95.
    EXPECT_GT(broken, 80) << "about the tiles within 11 of the centre";
    EXPECT_EQ(eol.game.score->currentScore, broken);
    EXPECT_EQ(myBoxScriptEOL::brokenCount - brokenBefore, broken);
}

TEST(myBoxScriptEOLTest, OnlyTheDestructionSphereBreaksABox) {
    endOfLevelWorld eol(1600);
    int layerOffset = 0;
    for (int layer : {7, 8, 15, 0, 23, 22}) {
        // Each layer gets a fresh box, columns 20 to 25, so one probe's effect can't hide
        // another's.
        bd::SceneObject* box = eol.boxAt(20 + layerOffset++, 20);
        bd::SceneObject& other =
            eol.game.probe(layer, box->transform().position() + glm::vec3(1.0f, -0.5f, 1.0f), 0.3f);
        eol.game.frame();
        other.setActive(false);
        const auto& script = *box->getComponent<myBoxScriptEOL>();
        EXPECT_EQ(script.meshRenderer->enabled(), layer != 22) << "layer " << layer;
        EXPECT_EQ(script.plankSphereCollider->enabled(), layer != 22) << "layer " << layer;
    }
    // One point for the layer 22 probe; the other five added nothing.
    EXPECT_EQ(eol.game.score->currentScore, 1);
}

}  // namespace
