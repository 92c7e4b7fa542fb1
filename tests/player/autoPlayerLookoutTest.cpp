// The built-in player's lookout reads the tower from the pool's stick and platform copies
// instead of asking the physics world. It must find exactly what the physics world's overlap
// query finds: the same sticks with the same groups, and the same landing triggers, frame after
// frame of a level played by the built-in player, by day and by night.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <tuple>
#include <vector>

#include "hazards/dynamiteScript.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/sphere_collider.h"
#include "player/autoPlayer.h"
#include "player/autoPlayerLookout.h"
#include "player/mainSphere.h"
#include "pool/ObjectPooler.h"
#include "pool/objectLayers.h"
#include "scenes/autoplayTuning.h"
#include "support/gameHarness.h"
#include "support/tempFolder.h"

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
        game.world().events().clear();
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

// The game booted on level 1, two frames in.
class autoPlayerLookoutOnLevelOne : public ::testing::Test {
protected:
    void SetUp() override {
        game.boot();
        game.manager().currentLevel = 1;
        game.run(2);
    }
    tempFolder folder;
    gameHarness game{folder / "progress.db"};
};

// A stick the pool has to make during play, once its copies made up front are all in use, is
// seen as soon as it is put in the shaft.
TEST_F(autoPlayerLookoutOnLevelOne, SeesACopyThePoolMakesDuringPlay) {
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

// The lookout keeps each stick's placed shape between looks and settles most of them by the
// distance of its centre alone. Around the sphere's surface, after a move of the stick and
// after a resize that leaves its transform alone, it still finds what the physics query finds.
TEST_F(autoPlayerLookoutOnLevelOne, AgreesWithThePhysicsQueryAtTheSurface) {
    ASSERT_NE(ObjectPooler::SharedInstance, nullptr);
    bd::SceneObject* stick = ObjectPooler::SharedInstance->GetPooledObject(layers::tntStick);
    ASSERT_NE(stick, nullptr);
    stick->setActive(true);
    auto* collider = stick->getComponent<bd::SphereCollider>();
    ASSERT_NE(collider, nullptr);

    struct Case {
        glm::vec3 centre;
        float radius;     // of the sphere looked through
        glm::vec3 along;  // from its centre to the stick's
        float stickRadius;
        float gap;  // of the stick's surface beyond the sphere's
    };
    const glm::vec3 side{1.0f, 0.0f, 0.0f};
    const glm::vec3 slant = glm::normalize(glm::vec3(1.0f, -2.0f, 0.5f));
    const Case cases[] = {
        {{0.0f, 5000.0f, 0.0f}, 47.0f, side, 0.5f, -1e-3f},
        {{0.0f, 5000.0f, 0.0f}, 47.0f, side, 0.5f, 0.0f},
        {{0.0f, 5000.0f, 0.0f}, 47.0f, side, 0.5f, 1e-3f},
        {{0.0f, 5000.0f, 0.0f}, 47.0f, slant, 0.5f, -1e-4f},
        {{0.0f, 5000.0f, 0.0f}, 47.0f, slant, 0.5f, 1e-4f},
        {{0.0f, -900.0f, 0.0f}, 47.0f, slant, 2.0f, 0.0f},
        {{0.0f, -900.0f, 0.0f}, 47.0f, slant, 2.0f, -0.05f},
        {{0.0f, -900.0f, 0.0f}, 5000.0f, side, 0.5f, -0.01f},
        {{0.0f, -900.0f, 0.0f}, 5000.0f, side, 0.5f, 0.01f},
        {{3.0f, 100.0f, -2.0f}, 0.0f, slant, 0.5f, 0.0f},
        {{3.0f, 100.0f, -2.0f}, 10.0f, slant, 0.5f, -10.5f},
        {{3.0f, 100.0f, -2.0f}, 10.0f, slant, 0.5f, -9.0f},
        // A stick of no size is all centre.
        {{0.0f, -900.0f, 0.0f}, 47.0f, slant, 0.0f, 2e-4f},
        {{0.0f, -900.0f, 0.0f}, 47.0f, side, 0.0f, -1e-3f},
        {{0.0f, -900.0f, 0.0f}, 47.0f, side, 0.5f, -1e-3f},
    };
    autoPlayerLookout pooled;
    int found = 0, missed = 0;
    for (const Case& c : cases) {
        collider->setRadius(c.stickRadius);
        stick->transform().setPosition(c.centre + c.along * (c.radius + c.stickRadius + c.gap));
        // Grown by twice the gap, the stick crosses the surface; then back. Only its size changes.
        for (const float radius : {c.stickRadius, c.stickRadius + 2.0f * c.gap, c.stickRadius}) {
            collider->setRadius(radius);
            pooled.look(game.world(), c.centre, c.radius);
            autoPlayerLookout queried;
            queried.lookThroughPhysics(game.world(), c.centre, c.radius);
            ASSERT_EQ(keysOf(pooled.hazards()), keysOf(queried.hazards()))
                << "sphere of " << c.radius << " at y " << c.centre.y << ", gap " << c.gap << ", stick " << radius;
            (queried.hazards().empty() ? missed : found) += 1;
        }
    }
    EXPECT_GT(found, 0);
    EXPECT_GT(missed, 0);
}

// What the lookout kept of a stick and a platform goes stale as they change in every way the
// game can change them; after each change, looked at with the same lookout, it still finds
// what the physics query finds: switched off and back on where they were (no move to tell of
// it), their colliders switched off and on, the stick's blast set off, moved, resized, a
// landing trigger made solid.
TEST_F(autoPlayerLookoutOnLevelOne, KeepsUpWithEveryChangeOfAStickAndAPlatform) {
    ObjectPooler* pool = ObjectPooler::SharedInstance;
    ASSERT_NE(pool, nullptr);
    bd::SceneObject* stick = pool->GetPooledObject(layers::tntStick);
    ASSERT_NE(stick, nullptr);
    stick->setActive(true);
    auto* script = stick->getComponent<dynamiteScript>();
    ASSERT_NE(script, nullptr);
    ASSERT_NE(script->destroyCollider, nullptr);
    ASSERT_NE(script->explodeCollider, nullptr);
    bd::SceneObject* platform = pool->GetPooledObject(layers::dayPlatform);
    ASSERT_NE(platform, nullptr);
    platform->setActive(true);
    bd::BoxCollider* trigger = nullptr;
    for (const auto& c : platform->components())
        if (auto* box = dynamic_cast<bd::BoxCollider*>(c.get()); box && box->isTrigger()) trigger = box;
    ASSERT_NE(trigger, nullptr);

    const glm::vec3 centre{0.0f, 4000.0f, 0.0f};
    const float radius = 30.0f;
    stick->transform().setPosition(centre + glm::vec3(2.0f, -3.0f, 0.5f));
    platform->transform().setPosition(centre + glm::vec3(0.0f, -10.0f, 0.0f));

    struct Change {
        const char* what;
        std::function<void()> make;
        std::size_t hazards;  // the lookout must then find this many
        std::size_t catchers;
    };
    const Change changes[] = {
        {"as placed", [] {}, 1, 1},
        {"stick switched off", [&] { stick->setActive(false); }, 0, 1},
        {"stick back on where it was", [&] { stick->setActive(true); }, 1, 1},
        {"its collider switched off", [&] { script->destroyCollider->setEnabled(false); }, 0, 1},
        {"its blast set off", [&] { script->explodeCollider->setActive(true); }, 1, 1},
        {"its collider back on", [&] { script->destroyCollider->setEnabled(true); }, 2, 1},
        {"its blast over", [&] { script->explodeCollider->setActive(false); }, 1, 1},
        {"stick moved out of sight", [&] { stick->transform().setPosition(centre + glm::vec3(0.0f, 80.0f, 0.0f)); }, 0,
         1},
        {"stick grown back into sight", [&] { script->destroyCollider->setRadius(60.0f); }, 1, 1},
        {"stick shrunk again", [&] { script->destroyCollider->setRadius(0.5f); }, 0, 1},
        {"platform switched off", [&] { platform->setActive(false); }, 0, 0},
        {"platform back on where it was", [&] { platform->setActive(true); }, 0, 1},
        {"platform's trigger made solid", [&] { trigger->setTrigger(false); }, 0, 0},
        {"and a trigger again", [&] { trigger->setTrigger(true); }, 0, 1},
        {"platform's trigger switched off", [&] { trigger->setEnabled(false); }, 0, 0},
        {"and on", [&] { trigger->setEnabled(true); }, 0, 1},
        {"platform moved out of sight",
         [&] { platform->transform().setPosition(centre - glm::vec3(0.0f, 90.0f, 0.0f)); }, 0, 0},
        {"and back", [&] { platform->transform().setPosition(centre + glm::vec3(0.0f, -10.0f, 0.0f)); }, 0, 1},
    };
    autoPlayerLookout pooled;
    for (const Change& change : changes) {
        change.make();
        pooled.look(game.world(), centre, radius);
        autoPlayerLookout queried;
        queried.lookThroughPhysics(game.world(), centre, radius);
        EXPECT_EQ(keysOf(pooled.hazards()), keysOf(queried.hazards())) << change.what;
        EXPECT_EQ(keysOf(pooled.catchers()), keysOf(queried.catchers())) << change.what;
        EXPECT_EQ(pooled.hazards().size(), change.hazards) << change.what;
        EXPECT_EQ(pooled.catchers().size(), change.catchers) << change.what;
    }
}

}  // namespace
