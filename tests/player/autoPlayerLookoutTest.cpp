// The built-in player's lookout reads the tower from the pool's stick and platform copies
// instead of asking the physics world. It must find exactly what the physics world's overlap
// query finds: the same sticks with the same groups, and the same landing triggers, frame after
// frame of a level played by the built-in player, by day and by night.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

#include "platform/core/world.h"
#include "player/autoPlayer.h"
#include "player/autoPlayerLookout.h"
#include "player/mainSphere.h"
#include "scenes/autoplayTuning.h"
#include "support/gameHarness.h"
#include "support/tempFolder.h"
#include "world/ObjectPooler.h"
#include "world/objectLayers.h"

namespace {

using HazardKey = std::tuple<float, float, float, float, const void*, float, float, float>;
using CatcherKey = std::tuple<float, float, float, float, float, float>;

std::vector<HazardKey> keysOf(const std::vector<autoPlayerLookout::Hazard>& hazards) {
    std::vector<HazardKey> keys;
    for (const auto& h : hazards)
        keys.emplace_back(h.position.x, h.position.y, h.position.z, h.radius, h.group, h.offsetFromGroup.x,
                          h.offsetFromGroup.y, h.offsetFromGroup.z);
    std::sort(keys.begin(), keys.end());
    return keys;
}

std::vector<CatcherKey> keysOf(const std::vector<autoPlayerLookout::Catcher>& catchers) {
    std::vector<CatcherKey> keys;
    for (const auto& c : catchers) keys.emplace_back(c.min.x, c.min.y, c.min.z, c.max.x, c.max.y, c.max.z);
    std::sort(keys.begin(), keys.end());
    return keys;
}

struct LookoutCase {
    int level;
    bool day;
    int frames;
};

class autoPlayerLookoutInGame : public ::testing::TestWithParam<LookoutCase> {
protected:
    autoPlayerLookoutInGame() : game(folder / "progress.db") {
        game.boot();
        game.manager().currentLevel = GetParam().level;
        game.manager().isDay = GetParam().day ? 1 : 0;
        game.loop->setInputSource([this] { player.feed(); });
    }

    void frame() {
        game.loop->runFrame(1.0f / 60.0f);
        game.world().events().take();
    }

    mainSphere* character() {
        if (characterLoad != game.world().loadCount()) {
            characterLoad = game.world().loadCount();
            sphere = game.world().findComponent<mainSphere>();
        }
        return sphere;
    }

    // Both ways of looking at the same sphere; false at the first difference.
    bool sameSight(const glm::vec3& centre, float radius) {
        pooled.look(game.world(), centre, radius);
        queried.lookThroughPhysics(game.world(), centre, radius);
        EXPECT_EQ(keysOf(pooled.hazards()), keysOf(queried.hazards()));
        EXPECT_EQ(keysOf(pooled.catchers()), keysOf(queried.catchers()));
        for (const auto& h : pooled.hazards()) carried += h.group ? 1 : 0;
        catchersSeen += static_cast<int>(pooled.catchers().size());
        return !::testing::Test::HasFailure();
    }

    tempFolder folder;
    gameHarness game;
    autoPlayer player{game.world(), game.engine->input(), scenes::autoplayTuning};
    autoPlayerLookout pooled;
    autoPlayerLookout queried;
    int characterLoad = -1;
    mainSphere* sphere = nullptr;
    int carried = 0;
    int catchersSeen = 0;
};

TEST_P(autoPlayerLookoutInGame, FindsWhatThePhysicsQueryFinds) {
    // A look every other frame: the frames themselves are the slow part of the run.
    constexpr int lookEvery = 2;
    for (int f = 0; f < GetParam().frames; ++f) {
        frame();
        const mainSphere* s = character();
        if (f % lookEvery != 0 || !s) continue;
        const float y = s->transform().position().y;
        // The player's own sphere, around and below the character, and one holding the whole tower.
        ASSERT_TRUE(sameSight({0.0f, y - 22.5f, 0.0f}, 47.0f)) << "frame " << f;
        ASSERT_TRUE(sameSight({0.0f, y, 0.0f}, 5000.0f)) << "frame " << f;
    }
    // Otherwise the run proved nothing.
    EXPECT_GT(carried, 0);
    EXPECT_GT(catchersSeen, 0);
}

// Level 12 has every kind of moving group; a night run lands on the night platforms' layer.
INSTANTIATE_TEST_SUITE_P(PlayedLevels, autoPlayerLookoutInGame,
                         ::testing::Values(LookoutCase{12, true, 240}, LookoutCase{6, false, 120}),
                         [](const ::testing::TestParamInfo<LookoutCase>& p) {
                             return "level" + std::to_string(p.param.level) + (p.param.day ? "Day" : "Night");
                         });

// A stick the pool has to make during play, once its copies made up front are all in use, is
// seen as soon as it is put in the shaft.
TEST(autoPlayerLookout, SeesACopyThePoolMakesDuringPlay) {
    tempFolder folder;
    gameHarness game(folder / "progress.db");
    game.boot();
    game.manager().currentLevel = 1;
    game.run(2);
    ObjectPooler* pool = ObjectPooler::SharedInstance;
    ASSERT_NE(pool, nullptr);
    autoPlayerLookout pooled, queried;
    const glm::vec3 centre{0.0f, 5000.0f, 0.0f};
    pooled.look(game.world(), centre, 10.0f);
    ASSERT_TRUE(pooled.hazards().empty());

    const std::size_t before = pool->pooledObjects.size();
    bd::SceneObject* stick = nullptr;
    while (pool->pooledObjects.size() == before) {
        stick = pool->GetPooledObject(layers::tntStick);
        ASSERT_NE(stick, nullptr);
        stick->setActive(true);
    }
    stick->transform().setPosition(centre + glm::vec3(1.0f, 0.0f, 0.0f));

    pooled.look(game.world(), centre, 10.0f);
    queried.lookThroughPhysics(game.world(), centre, 10.0f);
    ASSERT_EQ(pooled.hazards().size(), 1u);
    EXPECT_EQ(keysOf(pooled.hazards()), keysOf(queried.hazards()));
}

}  // namespace
