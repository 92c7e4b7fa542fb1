/*
 * Level records are handed to the loader, its loaded event makes the generator lay out the tower
 * from pooled copies, and the tests read the result back from the registry, the pool and the
 * render settings. Set i has its top at y = 50 - 100 i, and depths in the records count down from
 * there. At most three sets are built by the event; later ones come from calls to setupNextSet.
 * The look has to be chosen on the manager before load. Everything happens inside these calls, so
 * results can be read as soon as they return.
 */
#include "world/worldGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/GlobalGameManager.h"
#include "hazards/boxPlatformManager.h"
#include "hazards/boxPlatformScript.h"
#include "hazards/dynamiteScript.h"
#include "hazards/groupOfTNTsScript.h"
#include "hazards/myBoxScript.h"
#include "level/levelLoader.h"
#include "platform/core/world.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/ui/label.h"
#include "pool/ObjectPooler.h"
#include "scenes/boxTemplates.h"
#include "scenes/towerTemplates.h"

namespace {

using bd::SceneObject;

// The tower's part of the game scene with a small pool of the game's own copies; the level
// records are handed to the loader as if read from a file, and no frame runs.
class worldGeneratorTest : public ::testing::Test {
protected:
    // The references, materials and labels are wired before endBuild, and loading comes later, so
    // the generator has all it needs when the event reaches it.
    worldGeneratorTest() {
        world.provide<bd::RenderSettings>(&renderSettings);
        world.beginBuild();
        manager = &world.createObject("GlobalGameManager").addComponent<GlobalGameManager>();
        pool = &world.createObject("pool").addComponent<ObjectPooler>();
        // The amounts are only a start: the worked example uses five sticks and six coins against
        // four of each, and the night test uses four platforms against none, so the pool has to
        // grow on request.
        pool->itemsToPool = {
            {4, scenes::dayBoxPlatformTemplate(), true},     {0, scenes::nightBoxPlatformTemplate(), true},
            {1, scenes::endOfLevelPlatformTemplate(), true}, {1, scenes::movingGroupTemplate(), true},
            {4, scenes::tntStickTemplate(), true},           {4, scenes::coinTemplate(), true}};
        registry = &world.createObject("boxPlatformManager").addComponent<boxPlatformManager>();
        registry->boxInnerSideMaterials = scenes::boxInnerSideMaterials();
        loader = &world.createObject("levelLoader").addComponent<levelLoader>();
        SceneObject& generatorObject = world.createObject("worldGenerator");
        generator = &generatorObject.addComponent<worldGenerator>();
        generator->levelLoaderRef = loader;
        generator->daySkybox = scenes::daySkyMaterial();
        generator->nightSkybox = scenes::nightSkyMaterial();
        generator->levelText = &world.createObject("levelText").addComponent<bd::Label>();
        generator->coinText = &world.createObject("coinText").addComponent<bd::Label>();
        generator->descriptionText = &world.createObject("descriptionText").addComponent<bd::Label>();
        world.endBuild();
    }

    // The loader's total is kept equal to the record's set number by hand. The raise runs the
    // generator before it returns, so call this after any change to the manager or the generator
    // that the build should see.
    void load(const levelObjectData& level) {
        loader->levelData = level;
        loader->totalNumberOfSets = level.setNumber;
        loader->OnLevelLoaded.raise();
    }

    // Active copies of a layer, in the pool's creation order.
    std::vector<SceneObject*> inUse(int layer) const {
        // A copy counts only if its parents are active too, so a stick under a switched-off
        // platform is left out.
        std::vector<SceneObject*> out;
        for (SceneObject* copy : pool->pooledObjects)
            if (copy->layer() == layer && copy->activeInHierarchy()) out.push_back(copy);
        return out;
    }

    // Heights come in registration order, which is the order of building, so comparing the whole
    // list checks order and number as well as position.
    std::vector<float> registeredHeights() const {
        std::vector<float> ys;
        for (const boxPlatformScript* p : registry->boxPlatformScripts) ys.push_back(p->transform().position().y);
        return ys;
    }

    // Colour index each box shows, by the palette material in its pieces' first slot.
    std::vector<int> colours(const boxPlatformScript& platform) const {
        std::vector<int> out;
        const auto& palette = registry->boxInnerSideMaterials;
        for (const myBoxScript* box : platform.myBoxScripts) {
            const bd::MaterialRef shown = box->brokenPiecesMeshrenderers.front()->sharedMaterials().front();
            // A material that is not in the palette gives the palette's size, which matches no
            // colour index and so fails the comparison.
            out.push_back(int(std::find(palette.begin(), palette.end(), shown) - palette.begin()));
        }
        return out;
    }

    // Indices of the boxes that a stick has replaced.
    static std::vector<int> tntBoxes(const boxPlatformScript& platform) {
        std::vector<int> out;
        // The box's own switch is read, not the hierarchy's, so an inactive platform would not
        // make its boxes look replaced.
        for (std::size_t i = 0; i < platform.myBoxScripts.size(); ++i)
            if (!platform.myBoxScripts[i]->sceneObject().activeSelf()) out.push_back(int(i));
        return out;
    }

    // Declared before the world, which is given its address, so that it is destroyed after the
    // world.
    bd::RenderSettings renderSettings;
    bd::World world;
    GlobalGameManager* manager = nullptr;
    ObjectPooler* pool = nullptr;
    boxPlatformManager* registry = nullptr;
    levelLoader* loader = nullptr;
    worldGenerator* generator = nullptr;
};

// The two-set level the level format describes as its worked example.
levelObjectData workedExample() {
    levelObjectData level;
    level.setNumber = 2;
    level.aEOL = 3;
    level.bEOL = 1;
    level.cEOL = 2;
    SetObject set0;
    platformSet run;
    run.colorStart = 2;
    run.colorStep = 1;
    run.colorStepRow = 3;
    run.y0 = 10.0f;
    run.rowNumber = 3;
    // The two lists run in parallel: row 1 of the run takes the first TNT set, which replaces
    // boxes 0 and 5.
    run.rowsOfTNTs = {1};
    run.TNTsets = {TNTset{{0, 5}}};
    set0.platformSets.push_back(run);
    // Two rows of three coins, the first 4 below the set's top and centred on x = 0, the second
    // centred on x = 4.
    set0.coinSets.push_back(coinSet{4.0f, 2, 3, {0.0f, 4.0f}});
    SetObject set1;
    set1.platforms.push_back(platform{7, 2, 60.0f, {}});
    // Three sticks that travel between x = -6 and x = 6; both heights are 30 below the set's top,
    // so the path is level.
    set1.soloTNTs.push_back(SoloTNTs{3, 1, 30.0f, 30.0f, -6.0f, 6.0f, 1.5f});
    level.allSetObjects = {set0, set1};
    return level;
}

TEST_F(worldGeneratorTest, LaysOutTheWorkedExample) {
    load(workedExample());

    EXPECT_EQ(generator->numberOfSets, 2);
    EXPECT_EQ(generator->setIndex, 2);
    // The last set's top is at -50 and a set is 100 long, which puts the end at -150. The minimum
    // lies another 100 lower.
    EXPECT_FLOAT_EQ(generator->levelEndY, -150.0f);
    EXPECT_FLOAT_EQ(generator->levelMinY, -250.0f);
    EXPECT_EQ((std::vector<int>{generator->aFact, generator->bFact, generator->cFact}), (std::vector<int>{3, 1, 2}));

    // The run starts at 50 - 10 = 40 and each row is 2 lower. The second set's platform is at -50
    // - 60 = -110.
    ASSERT_EQ(registeredHeights(), (std::vector<float>{40.0f, 38.0f, 36.0f, -110.0f}));
    const auto& platforms = registry->boxPlatformScripts;
    // Box b of row r shows (2 + 3 r + b) mod 10, so the rows start at 2, 5 and 8 and wrap after 9.
    // The single platform shows (7 + 2 b) mod 10, which repeats after five boxes.
    EXPECT_EQ(colours(*platforms[0]), (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 0, 1}));
    EXPECT_EQ(colours(*platforms[1]), (std::vector<int>{5, 6, 7, 8, 9, 0, 1, 2, 3, 4}));
    EXPECT_EQ(colours(*platforms[2]), (std::vector<int>{8, 9, 0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(colours(*platforms[3]), (std::vector<int>{7, 9, 1, 3, 5, 7, 9, 1, 3, 5}));
    EXPECT_EQ(tntBoxes(*platforms[0]), std::vector<int>{});
    EXPECT_EQ(tntBoxes(*platforms[1]), (std::vector<int>{0, 5}));
    EXPECT_EQ(tntBoxes(*platforms[2]), std::vector<int>{});
    for (const boxPlatformScript* p : platforms) EXPECT_EQ(p->sceneObject().parent(), &registry->sceneObject());

    std::vector<glm::vec3> coins;
    for (SceneObject* c : inUse(18)) coins.push_back(c->transform().position());
    // Coins stand 2 apart around their row's centre: the second row, at 50 - 4 - 2 = 44, has 2, 4
    // and 6 around 4.
    EXPECT_EQ(coins, (std::vector<glm::vec3>{{-2, 46, 0}, {0, 46, 0}, {2, 46, 0}, {2, 44, 0}, {4, 44, 0}, {6, 44, 0}}));

    ASSERT_EQ(registry->groupOfTNTsScripts.size(), 1u);
    const groupOfTNTsScript& group = *registry->groupOfTNTsScripts[0];
    // The group starts at the left end of its path, at height -50 - 30 = -80, and its sticks are
    // centred on it at x = -8, -6 and -4.
    EXPECT_EQ(group.transform().position(), glm::vec3(-6.0f, -80.0f, 0.0f));
    EXPECT_FLOAT_EQ(group.y0, -80.0f);
    EXPECT_FLOAT_EQ(group.y1, -80.0f);
    EXPECT_FLOAT_EQ(group.x1, 6.0f);
    EXPECT_TRUE(group.moving());
    ASSERT_EQ(group.dynamites.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(group.dynamites[i]->transform().position(), glm::vec3(-8.0f + 2.0f * float(i), -80.0f, 0.0f));

    const std::vector<SceneObject*> endOfLevel = inUse(11);
    ASSERT_EQ(endOfLevel.size(), 1u);
    // The end-of-level platform stands at -100 times the set number, 50 below levelEndY.
    EXPECT_EQ(endOfLevel[0]->transform().position(), glm::vec3(0.0f, -200.0f, 0.0f));

    // Every stick on the platforms and in the group is a pooled copy in use.
    EXPECT_EQ(inUse(14).size(), 5u);
}

TEST_F(worldGeneratorTest, TNTStandsWhereItsBoxesStoodOnARegisteredPlatformThatTakesItAlong) {
    load(workedExample());
    boxPlatformScript& row1 = *registry->boxPlatformScripts[1];
    // The sticks are collected before the removal, because removal detaches them and they could
    // not be found among the children afterwards.
    std::vector<SceneObject*> sticks;
    for (SceneObject* child : row1.sceneObject().children())
        if (child->layer() == 14 && child->activeSelf()) sticks.push_back(child);
    ASSERT_EQ(sticks.size(), 2u);
    for (std::size_t k = 0; k < 2; ++k) {
        // A replaced box is switched off but keeps its place in the list and its position, so it
        // still tells where its stick belongs.
        const myBoxScript& box = *row1.myBoxScripts[k == 0 ? 0 : 5];
        EXPECT_EQ(sticks[k]->transform().position(), box.transform().position());
        const dynamiteScript& stick = *sticks[k]->getComponent<dynamiteScript>();
        EXPECT_EQ(stick.dynamiteType, dynamiteScript::Type::platform);
        EXPECT_EQ(stick.boxPlatformScriptRef, &row1);
    }
    // Eight boxes and the two sticks listen to the platform.
    EXPECT_EQ(row1.srinkSubscriberCount(), 10u);

    // Landing on the row below makes the registered row go, its sticks quietly.
    const int removed = dynamiteScript::removedCount;
    // Only the sticks of this row, at 38, are counted: the other platforms carry none, and the
    // group's three at -80 lie too low to go. The count is static and outlives a test, so only the
    // difference is compared.
    registry->deactivatePassedPlatforms(36.0f + 4.0f);
    EXPECT_EQ(dynamiteScript::removedCount, removed + 2);
    for (SceneObject* stick : sticks) EXPECT_EQ(stick->parent(), nullptr);
}

// A row of n coins starts at its centre minus (n - 1) and steps by 2. Two coins around -5 stand at
// -6 and -4, and a single coin stands on its centre. Each further row is 2 lower.
TEST_F(worldGeneratorTest, CoinRowsAreCentredOnTheirCentres) {
    levelObjectData level;
    level.setNumber = 1;
    SetObject set;
    set.coinSets.push_back(coinSet{0.0f, 1, 1, {3.0f}});
    set.coinSets.push_back(coinSet{10.0f, 2, 2, {0.0f, -5.0f}});
    level.allSetObjects = {set};
    load(level);
    std::vector<glm::vec3> coins;
    for (SceneObject* c : inUse(18)) coins.push_back(c->transform().position());
    EXPECT_EQ(coins, (std::vector<glm::vec3>{{3, 50, 0}, {-1, 40, 0}, {1, 40, 0}, {-6, 38, 0}, {-4, 38, 0}}));
}

// The generator keeps one position in the list of TNT rows and moves on only when the current row
// matches. With {2, 1} it waits for row 2, then for row 1, which has already passed. With {1, 1,
// 3} the second 1 blocks the list, so row 3 gets nothing either.
TEST_F(worldGeneratorTest, APlatformRunMatchesItsTNTRowsInOnePassDownTheRun) {
    struct Case {
        const char* name;
        std::vector<int> rows;
        std::vector<TNTset> sets;
        std::vector<std::vector<int>> expected;  // TNT boxes per row
    };
    const std::vector<Case> cases{
        {"inOrder", {0, 2}, {TNTset{{1}}, TNTset{{3, 4}}}, {{1}, {}, {3, 4}, {}}},
        {"outOfOrderStopsAtThePassedRow", {2, 1}, {TNTset{{7}}, TNTset{{8}}}, {{}, {}, {7}, {}}},
        {"duplicateIsNeverMatched", {1, 1, 3}, {TNTset{{2}}, TNTset{{5}}, TNTset{{6}}}, {{}, {2}, {}, {}}},
        {"emptyListMovesOn", {0, 1}, {TNTset{{}}, TNTset{{9}}}, {{}, {9}, {}, {}}},
        {"rowBeyondTheRun", {4}, {TNTset{{0}}}, {{}, {}, {}, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so the registry is emptied and every copy is switched off
        // to be handed out again. An expected empty row then also shows that boxes replaced in an
        // earlier case are back.
        registry->boxPlatformScripts.clear();
        for (SceneObject* copy : pool->pooledObjects) copy->setActive(false);
        levelObjectData level;
        level.setNumber = 1;
        SetObject set;
        platformSet run;
        run.rowNumber = 4;
        run.rowsOfTNTs = c.rows;
        run.TNTsets = c.sets;
        set.platformSets.push_back(run);
        level.allSetObjects = {set};
        load(level);
        ASSERT_EQ(registry->boxPlatformScripts.size(), 4u);
        for (std::size_t row = 0; row < 4; ++row)
            EXPECT_EQ(tntBoxes(*registry->boxPlatformScripts[row]), c.expected[row]) << "row " << row;
    }
}

TEST_F(worldGeneratorTest, RowsOfARunStepTheirStartColour) {
    levelObjectData level;
    level.setNumber = 1;
    SetObject set;
    platformSet run;
    run.colorStart = 8;
    run.colorStepRow = 5;
    run.rowNumber = 4;
    set.platformSets.push_back(run);
    // A single platform's start is passed on unreduced; the platform reduces it.
    set.platforms.push_back(platform{13, 0, 30.0f, {}});
    level.allSetObjects = {set};
    load(level);
    std::vector<int> starts;
    for (const boxPlatformScript* p : registry->boxPlatformScripts) starts.push_back(colours(*p).front());
    // The run's starts are 8, 13, 18 and 23, which reduce to 8, 3, 8 and 3. The last entry is the
    // single platform, built after the run, whose 13 reduces to 3.
    EXPECT_EQ(starts, (std::vector<int>{8, 3, 8, 3, 3}));
}

// A level of n sets, set i holding one platform 10 below its top, one coin, and one moving group
// of two sticks at depth 50.
levelObjectData uniformLevel(int n) {
    levelObjectData level;
    level.setNumber = n;
    for (int i = 0; i < n; ++i) {
        SetObject set;
        set.platforms.push_back(platform{i, 1, 10.0f, {}});
        set.coinSets.push_back(coinSet{5.0f, 1, 1, {0.0f}});
        // Depth 50 is the middle of a set, so the group of set i sits at y = -100 i.
        set.soloTNTs.push_back(SoloTNTs{2, 1, 50.0f, 50.0f, -5.0f, 5.0f, 1.0f});
        level.allSetObjects.push_back(set);
    }
    return level;
}

struct StreamCase {
    int sets;
    // The smaller of three and the number of sets.
    int builtAtLoad;
    float levelEndY;
};

class worldGeneratorStreamingTest : public worldGeneratorTest, public ::testing::WithParamInterface<StreamCase> {};

TEST_P(worldGeneratorStreamingTest, BuildsAtMostThreeSetsAtLoadThenOneSetPerCallUntilTheLast) {
    const StreamCase& c = GetParam();
    load(uniformLevel(c.sets));
    EXPECT_EQ(generator->setIndex, c.builtAtLoad);
    EXPECT_FLOAT_EQ(generator->levelEndY, c.levelEndY);
    EXPECT_EQ(inUse(11).front()->transform().position().y, -100.0f * float(c.sets));

    std::vector<float> expected;
    for (int i = 0; i < c.builtAtLoad; ++i) expected.push_back(40.0f - 100.0f * float(i));
    EXPECT_EQ(registeredHeights(), expected);
    // The loop makes two calls more than there are sets left, to show that a call after the last
    // set registers nothing and leaves setIndex at the set number.
    for (int i = c.builtAtLoad; i < c.sets + 2; ++i) {
        generator->setupNextSet();
        if (i < c.sets) expected.push_back(40.0f - 100.0f * float(i));
        EXPECT_EQ(registeredHeights(), expected) << "after call for set " << i;
        EXPECT_EQ(generator->setIndex, std::min(i + 1, c.sets));
    }
    // Coins only in the sets built at load.
    EXPECT_EQ(inUse(18).size(), std::size_t(c.builtAtLoad));
}

INSTANTIATE_TEST_SUITE_P(Depths, worldGeneratorStreamingTest,
                         ::testing::Values(StreamCase{1, 1, -50.0f}, StreamCase{3, 3, -250.0f},
                                           StreamCase{5, 3, -450.0f}));

// Groups 0 to 2 are built at load and group 3 by the single setupNextSet call; the same checks run
// over all four, so a difference in the streamed path would show at index 3.
TEST_F(worldGeneratorTest, AGroupInAStreamedSetGetsItsSticksAndIsRegisteredLikeTheFirstThree) {
    load(uniformLevel(4));
    generator->setupNextSet();
    ASSERT_EQ(registry->groupOfTNTsScripts.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        groupOfTNTsScript& group = *registry->groupOfTNTsScripts[i];
        EXPECT_EQ(group.transform().position(), glm::vec3(-5.0f, 50.0f - 100.0f * float(i) - 50.0f, 0.0f));
        ASSERT_EQ(group.srinkSubscriberCount(), 2u);
        EXPECT_EQ(group.dynamites.size(), 2u);
        // The sticks are children of the group, so they move with it.
        for (SceneObject* stick : group.dynamites) EXPECT_EQ(stick->parent(), &group.sceneObject());
        EXPECT_TRUE(group.moving());
    }
    // Landing below the streamed group makes its sticks go, as for every other group.
    const int removed = dynamiteScript::removedCount;
    // The lowest group is at -300, so -400 lies below all four and their two sticks each make 8.
    // The platforms of this level carry no sticks and add nothing.
    registry->deactivatePassedPlatforms(-400.0f);
    EXPECT_EQ(dynamiteScript::removedCount, removed + 8);
}

TEST_F(worldGeneratorTest, TheNightLookUsesNightPlatformsEverywhereAndItsColours) {
    // Set before load, since the look is applied while the level is laid out. The streamed set
    // then follows the platform layer chosen at that time.
    manager->isDay = 0;
    load(uniformLevel(4));
    generator->setupNextSet();
    EXPECT_EQ(generator->platformLayer, 17);
    EXPECT_EQ(inUse(9).size(), 0u);
    EXPECT_EQ(inUse(17).size(), 4u) << "the streamed set too";
    EXPECT_EQ(renderSettings.skybox, generator->nightSkybox);
    EXPECT_EQ(generator->levelText->color(), generator->brightColor);
    EXPECT_EQ(generator->coinText->color(), generator->brightColor);
    // The description takes the opposite shade to the level and coin texts: dark at night while
    // they are bright, and bright by day while the level text is dark.
    EXPECT_EQ(generator->descriptionText->color(), generator->darkColor);
}

TEST_F(worldGeneratorTest, TheDayLookUsesDayPlatformsAndItsColours) {
    manager->isDay = 1;
    load(uniformLevel(2));
    EXPECT_EQ(generator->platformLayer, 9);
    EXPECT_EQ(inUse(9).size(), 2u);
    EXPECT_EQ(renderSettings.skybox, generator->daySkybox);
    EXPECT_EQ(generator->levelText->color(), generator->darkColor);
    EXPECT_EQ(generator->descriptionText->color(), generator->brightColor);
    EXPECT_EQ(generator->brightColor, glm::vec4(0.88f, 0.88f, 0.88f, 1.0f));
    EXPECT_EQ(generator->darkColor, glm::vec4(0.2f, 0.2f, 0.2f, 1.0f));
}

TEST_F(worldGeneratorTest, OnlyAnActiveGeneratorAnswersTheLoaderAndASecondOneRemovesItself) {
    // The generator was active while the scene was built and is switched off only now, so this
    // shows that deactivating it is enough to make it ignore the event.
    generator->sceneObject().setActive(false);
    load(uniformLevel(2));
    EXPECT_TRUE(registry->boxPlatformScripts.empty());

    SceneObject& second = world.createObject("secondGenerator");
    second.addComponent<worldGenerator>();
    // The first generator keeps its place as the instance even though it is inactive. No frame
    // runs here, so the second one is only marked for destruction and can still be read.
    EXPECT_EQ(worldGenerator::instance, generator);
    EXPECT_TRUE(second.destroyPending());
    EXPECT_FLOAT_EQ(generator->setLength, 100.0f);
    EXPECT_FLOAT_EQ(generator->halfSetLength, 50.0f);
}

}  // namespace
