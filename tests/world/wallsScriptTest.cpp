/*
 * Each test places one wall at a chosen height, sends a collider into it and checks three results:
 * pooled copies more than 50 above the wall are switched off, the generator's setIndex goes up by
 * one unless the level is used up, and the wall either drops 300 or stays with its capsule
 * disabled. setUp has to run first in every test, because the fixture's pointers are null until
 * then. passWall and the 2D test call the trigger hooks directly, while the descent test lets
 * physics steps find the contacts.
 */
#include "world/wallsScript.h"

#include <gtest/gtest.h>

#include <vector>

#include "level/levelLoader.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/physics_scene.h"
#include "platform/physics/sphere_collider.h"
#include "pool/ObjectPooler.h"
#include "scenes/towerTemplates.h"
#include "world/worldGenerator.h"

namespace {

using bd::SceneObject;

// A wall from the game's template, a generator with a level of `sets` empty sets already set
// up, and a pool of plain markers placed at chosen heights.
class wallsScriptTest : public ::testing::Test, public bd::test::PhysicsScene {
protected:
    static constexpr int markerLayer = 18;

    // Raising OnLevelLoaded makes the generator build its first sets at once, at most three, so
    // with 10 sets setIndex is already 3 when the wall appears. The sets are empty, so a further
    // build shows only in that index.
    void setUp(int sets, float wallY) {
        world.beginBuild();
        pool = &world.createObject("pool").addComponent<ObjectPooler>();
        // No copies are made up front, so markerAt depends on the pool growing when asked.
        // markerLayer has to match this template's layer or the lookup finds nothing.
        pool->itemsToPool = {{0, scenes::coinTemplate(), true}};
        loader = &world.createObject("levelLoader").addComponent<levelLoader>();
        generator = &world.createObject("worldGenerator").addComponent<worldGenerator>();
        generator->levelLoaderRef = loader;
        world.endBuild();
        // No level file is read here, so the set number, the size of the set list and the loader's
        // total are filled in by hand and have to agree before the event is raised.
        loader->levelData.setNumber = sets;
        loader->levelData.allSetObjects.resize(std::size_t(sets));
        loader->totalNumberOfSets = sets;
        loader->OnLevelLoaded.raise();
        wallObject = &world.instantiate(scenes::wallTemplate());
        wallObject->transform().setPosition({0.0f, wallY, 0.0f});
        wall = wallObject->getComponent<wallsScript>();
    }

    SceneObject& markerAt(const glm::vec3& at) {
        SceneObject& copy = *pool->GetPooledObject(markerLayer);
        copy.transform().setPosition(at);
        copy.setActive(true);
        return copy;
    }

    void passWall() {
        SceneObject& other = object("passer", wallObject->transform().position());
        wall->onTriggerEnter(other.addComponent<bd::SphereCollider>(1.0f));
    }

    ObjectPooler* pool = nullptr;
    levelLoader* loader = nullptr;
    worldGenerator* generator = nullptr;
    SceneObject* wallObject = nullptr;
    wallsScript* wall = nullptr;
};

TEST_F(wallsScriptTest, RetiresWhatLiesMoreThanFiftyAboveTheWallsOwnHeight) {
    setUp(5, -150.0f);
    // Heights around the wall's height + 50 = -100; depth along z plays no part.
    SceneObject& farAbove = markerAt({0.0f, -80.0f, 0.0f});
    SceneObject& aHairAbove = markerAt({0.0f, -99.99f, 0.0f});
    // Exactly 50 above the wall stays active: the comparison is strict, as -99.99 goes and -100
    // does not.
    SceneObject& atTheLine = markerAt({0.0f, -100.0f, 0.0f});
    SceneObject& below = markerAt({0.0f, -120.0f, 0.0f});
    SceneObject& belowButDeep = markerAt({0.0f, -120.0f, -400.0f});
    passWall();
    EXPECT_FALSE(farAbove.activeSelf());
    EXPECT_FALSE(aHairAbove.activeSelf());
    EXPECT_TRUE(atTheLine.activeSelf());
    EXPECT_TRUE(below.activeSelf());
    EXPECT_TRUE(belowButDeep.activeSelf());
}

struct StepCase {
    const char* name;
    int sets;
    float wallY;
    float expectedY;
    // Whether the wall's capsule is still enabled after the pass, so that it can fire again.
    bool rearmed;
};

class wallsStepTest : public wallsScriptTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(wallsStepTest, BuildsTheNextSetAndWaitsThreeSetsLowerWhileTheLevelGoesOn) {
    const StepCase& c = GetParam();
    setUp(c.sets, c.wallY);
    const int before = generator->setIndex;
    passWall();
    // Three sets are built at load at most, so 10 sets go from 3 to 4, while 3 sets stay at 3 and
    // 1 set stays at 1.
    EXPECT_EQ(generator->setIndex, std::min(before + 1, c.sets));
    EXPECT_FLOAT_EQ(wallObject->transform().position().y, c.expectedY);
    EXPECT_EQ(wall->capsuleCollider->enabled(), c.rearmed);
}

INSTANTIATE_TEST_SUITE_P(Depths, wallsStepTest,
                         ::testing::Values(
                             // levelEndY = 50 - 100 N; the wall moves while 300 lower is not below it.
                             StepCase{"deepLevelMovesDown", 10, -150.0f, -450.0f, true},
                             StepCase{"landsExactlyOnTheLevelEnd", 6, -250.0f, -550.0f, true},
                             StepCase{"threeSetLevelWallIsSpent", 3, -250.0f, -250.0f, false},
                             StepCase{"oneSetLevelBuildsNothing", 1, -150.0f, -150.0f, false}),
                         [](const ::testing::TestParamInfo<StepCase>& p) { return p.param.name; });

TEST_F(wallsScriptTest, AnyColliderPassingFiresTheWallOnceUntilItHasMoved) {
    setUp(10, -150.0f);
    SceneObject& passer = mover("passer", {0.0f, -140.0f, 0.0f});
    passer.setLayer(8);
    passer.addComponent<bd::SphereCollider>(1.0f);
    const int before = generator->setIndex;
    // The descent ends at -468, past the walls at -150 and -450 but well short of the third
    // position at -750. Heights within 3 of a wall are left unchecked, since the exact step of
    // first contact is not what matters here.
    for (float y = -140.0f; y > -470.0f; y -= 2.0f) {
        passer.transform().setPosition({3.0f, y, 0.0f});
        step();
        // Radius 1 against the capsule's radius 1: they meet within 2 of the wall's height.
        if (y > -147.0f) {
            EXPECT_EQ(generator->setIndex, before) << y;
        }
        if (y < -153.0f && y > -447.0f) {
            EXPECT_EQ(generator->setIndex, before + 1) << y;
        }
    }
    EXPECT_EQ(generator->setIndex, before + 2) << "at -150 and again at -450";
    EXPECT_FLOAT_EQ(wallObject->transform().position().y, -750.0f);
}

TEST_F(wallsScriptTest, A2DEntryDoesTheSame) {
    setUp(10, -150.0f);
    SceneObject& behind = markerAt({0.0f, -60.0f, 0.0f});
    const int before = generator->setIndex;
    SceneObject& runner = object("runner", {0.0f, -150.0f, 0.0f});
    wall->onTriggerEnter2D(runner.addComponent<bd::CircleCollider2D>(0.5f));
    EXPECT_EQ(generator->setIndex, before + 1);
    EXPECT_FALSE(behind.activeSelf());
    EXPECT_FLOAT_EQ(wallObject->transform().position().y, -450.0f);
}

}  // namespace
