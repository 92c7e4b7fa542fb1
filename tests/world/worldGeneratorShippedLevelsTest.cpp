// Every shipped level, headless in the real game: the tower it builds at load and a forced
// descent of a probe on the character's body layer down the whole shaft.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "hazards/boxPlatformManager.h"
#include "hazards/myBoxScriptEOL.h"
#include "level/levelLoader.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "pool/ObjectPooler.h"
#include "probe/traceProbe.h"
#include "scenes/poolConfig.h"
#include "support/gameHarness.h"
#include "support/tempFolder.h"
#include "world/boxPlane.h"
#include "world/worldGenerator.h"

namespace {

using bd::SceneObject;

struct ShippedCase {
    int level;
    bool day;
};

std::string caseName(const ::testing::TestParamInfo<ShippedCase>& p) {
    return "level" + std::to_string(p.param.level) + (p.param.day ? "Day" : "Night");
}

class ShippedLevel : public ::testing::TestWithParam<ShippedCase> {
protected:
    ShippedLevel() : game(folder / "progress.db") {
        game.boot();
        game.manager().currentLevel = GetParam().level;
        game.manager().isDay = GetParam().day ? 1 : 0;
    }

    // One frame of the game, with the trace's view of it.
    std::vector<nlohmann::ordered_json> frame() {
        game.loop->runFrame(1.0f / 60.0f);
        return traced();
    }

    // A physics step with the delayed calls after it. The descent is about what the walls
    // stream and what the pool hands out; every frame's hooks over the tens of thousands of
    // pooled copies would only slow it down. The trace is asked only when a set was built (it
    // looks through every object for the fader each time).
    std::vector<nlohmann::ordered_json> physicsStep() {
        bd::World& world = game.world();
        const int before = worldGenerator::instance->setIndex;
        world.beginFrame(1.0f / 60.0f);
        game.engine->physics().step(world.time().fixedDeltaTime);
        world.runRoutinesAndDelayedCalls();
        world.runDestroys();
        world.endFrame();
        if (worldGenerator::instance->setIndex == before) return {};
        return traced();
    }

    std::vector<nlohmann::ordered_json> traced() {
        probe.observe(game.world());
        return takeTracedEvents(game.world());
    }

    static std::vector<int> setsBuilt(const std::vector<nlohmann::ordered_json>& events) {
        std::vector<int> out;
        for (const auto& e : events)
            if (e.value("type", "") == "set_built") out.push_back(e["index"].get<int>());
        return out;
    }

    tempFolder folder;
    gameHarness game;
    traceProbe probe;
};

TEST_P(ShippedLevel, BuildsItsFirstSetsAndItsEndAndAForcedDescentStreamsTheRestFromAPoolThatSuffices) {
    const std::vector<nlohmann::ordered_json> first = frame();
    const levelLoader* loader = game.world().findComponent<levelLoader>();
    ASSERT_NE(loader, nullptr);
    ASSERT_TRUE(loader->levelError.empty()) << loader->levelError;
    const levelObjectData& level = loader->levelData;
    const int n = level.setNumber;
    worldGenerator& generator = *worldGenerator::instance;

    std::vector<int> atLoad;
    for (int i = 0; i < std::min(3, n); ++i) atLoad.push_back(i);
    EXPECT_EQ(setsBuilt(first), atLoad);

    // The end-of-level platform at the bottom, its floor laid out before the first frame ended.
    const boxPlane* endOfLevel = game.world().findComponent<boxPlane>();
    ASSERT_NE(endOfLevel, nullptr);
    EXPECT_EQ(endOfLevel->transform().position(), glm::vec3(0.0f, -100.0f * float(n), 0.0f));
    std::vector<myBoxScriptEOL*> floorBoxes;
    endOfLevel->sceneObject().getComponentsInChildren(floorBoxes);
    EXPECT_EQ(floorBoxes.size(), 1600u);

    // Everything so far came from the copies made up front.
    ObjectPooler& pool = *ObjectPooler::SharedInstance;
    std::size_t configured = 0;
    for (const ObjectPoolItem& item : scenes::poolConfiguration(GetParam().day))
        configured += std::size_t(item.amountToPool);
    EXPECT_EQ(pool.pooledObjects.size(), configured);

    SceneObject& body = game.world().createObject("probe");
    body.setLayer(8);
    body.transform().setPosition({0.0f, 10.0f, 0.0f});
    body.addComponent<bd::Rigidbody>().setKinematic(true);
    body.addComponent<bd::SphereCollider>(1.0f);

    // Down to just above the end-of-level floor, 2 a step.
    struct Built {
        int index;
        float atY;
    };
    std::vector<Built> streamed;
    const float bottom = generator.levelEndY - 5.0f;
    for (float y = 10.0f; y > bottom; y -= 2.0f) {
        body.transform().setPosition({0.0f, y, 0.0f});
        for (int index : setsBuilt(physicsStep())) streamed.push_back({index, y});
    }

    // Set i from the fourth on is built as the probe passes the wall at -150 - 100 (i - 3),
    // which it meets within its own radius plus the wall's.
    ASSERT_EQ(streamed.size(), std::size_t(std::max(0, n - 3)));
    for (std::size_t k = 0; k < streamed.size(); ++k) {
        SCOPED_TRACE("set " + std::to_string(streamed[k].index));
        EXPECT_EQ(streamed[k].index, int(k) + 3);
        const float wall = -150.0f - 100.0f * float(k);
        EXPECT_LE(streamed[k].atY, wall + 2.0f);
        EXPECT_GT(streamed[k].atY, wall - 4.0f);
    }
    EXPECT_EQ(generator.setIndex, n);

    EXPECT_EQ(pool.pooledObjects.size(), configured) << "the pool never had to grow";

    // Every platform and every moving group of every set, streamed ones included, is registered.
    std::size_t platforms = 0;
    std::size_t groups = 0;
    for (int i = 0; i < n; ++i) {
        const SetObject& set = level.allSetObjects[std::size_t(i)];
        for (const platformSet& run : set.platformSets) platforms += std::size_t(run.rowNumber);
        platforms += set.platforms.size();
        groups += set.soloTNTs.size();
    }
    EXPECT_EQ(boxPlatformManager::instance->boxPlatformScripts.size(), platforms);
    EXPECT_EQ(boxPlatformManager::instance->groupOfTNTsScripts.size(), groups);
}

std::vector<ShippedCase> everyShippedLevel() {
    std::vector<ShippedCase> cases;
    for (int level = 0; level <= 12; ++level) cases.push_back({level, true});
    cases.push_back({12, false});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevel, ::testing::ValuesIn(everyShippedLevel()), caseName);

}  // namespace
