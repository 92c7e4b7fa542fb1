// What the built-in player works out for a look (a course's steps, the sticks within reach of
// it, where the moving groups will be) it keeps and reuses for every target it tries, and much
// of it it works out only when a target first needs it. Whatever it kept from earlier frames,
// each answer must be the one a player that has never looked before gives at the same moment:
// frame after frame of a played level (new sets built, groups moving, the character steering),
// for every course and for targets across the shaft, including ones it never tried itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/world.h"
#include "player/autoPlayer.h"
#include "player/mainSphere.h"
#include "player/mainSphereAccess.h"
#include "scenes/autoplayTuning.h"
#include "support/gameHarness.h"
#include "support/tempFolder.h"
#include "world/worldGenerator.h"

struct autoPlayerAccess {
    static void look(autoPlayer& p, const mainSphere& s) { p.look(s); }
    static float clearTime(autoPlayer& p, const mainSphere& s, int course, float targetX, float horizon) {
        return p.clearTime(s, static_cast<autoPlayer::Course>(course), targetX, horizon);
    }
    static float target(const autoPlayer& p) { return p.target_; }
};

namespace {

using access = autoPlayerAccess;

struct CourseCase {
    int level;
    bool day;
    int frames;
};

class autoPlayerCourses : public ::testing::TestWithParam<CourseCase> {
protected:
    autoPlayerCourses() : game(folder / "progress.db") {
        game.boot();
        game.manager().currentLevel = GetParam().level;
        game.manager().isDay = GetParam().day ? 1 : 0;
        // Right after the player's own look, before anything in the frame moves.
        game.loop->setInputSource([this] {
            player.feed();
            compare();
        });
    }

    mainSphere* character() {
        if (characterLoad != game.world().loadCount()) {
            characterLoad = game.world().loadCount();
            sphere = game.world().findComponent<mainSphere>();
        }
        return sphere;
    }

    void compare() {
        // The player looks only while the character rests or falls.
        const auto state = mainSphere::playerState;
        if (state != mainSphere::PlayerState::idle && state != mainSphere::PlayerState::jumping) return;
        mainSphere* s = character();
        if (!s || !s->sceneObject().activeInHierarchy() || frame % compareEvery != 0) return;
        autoPlayer fresh(game.world(), game.engine->input(), scenes::autoplayTuning);
        access::look(fresh, *s);
        const autoPlayerTuning& tuning = scenes::autoplayTuning;
        const float horizons[] = {tuning.holdHorizon, tuning.releaseHorizon, tuning.pressHorizon};
        // Across the shaft and past its sides, where the character is and where it heads.
        const float targets[] = {-9.5f,
                                 -8.5f,
                                 -3.25f,
                                 0.0f,
                                 1.7f,
                                 6.0f,
                                 8.5f,
                                 9.5f,
                                 mainSphereAccess::mouseXLerped(*s),
                                 access::target(player)};
        for (int course = 0; course < 3; ++course)
            for (const float x : targets) {
                const float kept = access::clearTime(player, *s, course, x, horizons[course]);
                const float afresh = access::clearTime(fresh, *s, course, x, horizons[course]);
                ASSERT_EQ(kept, afresh) << "frame " << frame << ", course " << course << ", target " << x;
                (kept < horizons[course] ? met : clear) += 1;
            }
        ++compared;
    }

    tempFolder folder;
    gameHarness game;
    autoPlayer player{game.world(), game.engine->input(), scenes::autoplayTuning};
    int characterLoad = -1;
    mainSphere* sphere = nullptr;
    int frame = 0;
    int compared = 0, met = 0, clear = 0;
    static constexpr int compareEvery = 3;
};

TEST_P(autoPlayerCourses, AnswerAsAPlayerThatNeverLookedBefore) {
    for (frame = 0; frame < GetParam().frames; ++frame) {
        game.run(1);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
    }
    // A new set built during the run, and answers of both kinds: otherwise it proved little.
    ASSERT_NE(worldGenerator::instance, nullptr);
    EXPECT_GT(worldGenerator::instance->setIndex, worldGenerator::setsBuiltAtLoad);
    EXPECT_GT(compared, 100);
    EXPECT_GT(met, 0);
    EXPECT_GT(clear, 0);
}

// Level 12 has every kind of moving group; a night run of level 6 lands on the night layer.
INSTANTIATE_TEST_SUITE_P(PlayedLevels, autoPlayerCourses,
                         ::testing::Values(CourseCase{12, true, 560}, CourseCase{6, false, 460}),
                         [](const ::testing::TestParamInfo<CourseCase>& p) {
                             return "level" + std::to_string(p.param.level) + (p.param.day ? "Day" : "Night");
                         });

}  // namespace
