// Fever and the player level, the idle comment, the sphere's growth, the colour change and
// the slow motion.
#include <vector>

#include "hud/commentsScript.h"
#include "hud/powerSliderScript.h"
#include "platform/anim/animator.h"
#include "platform/render/particle_system.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/ui/label.h"
#include "player/playerWorld.h"
#include "pool/ObjectPooler.h"

namespace playertest {
namespace {

using mainSphereFever = playerWorld;

// Counts the fever's markers, which are on layer 16; an inactive one does not count.
int activeMarkers(const bd::World& world) {
    int n = 0;
    world.forEachObject([&](const bd::SceneObject& o) { n += o.layer() == 16 && o.activeSelf() ? 1 : 0; });
    return n;
}

TEST_F(mainSphereFever, ThreeSecondsOfFallAreNotEnoughButThreePointOneAre) {
    frame();
    pressAndFrame();
    // 180 frames take xFunc to 3.0 and six more to 3.1. The fever point lies between them, at 2.7
    // x 1.1313708 = 3.055.
    frames(180);
    EXPECT_FALSE(access::isInFever(*player));
    EXPECT_EQ(access::playerLevel(*player), 0);
    frames(6);
    EXPECT_TRUE(access::isInFever(*player));
    EXPECT_EQ(access::playerLevel(*player), 1);
    EXPECT_GT(player->xFunc, 2.7f * player->xSteady);
    EXPECT_TRUE(player->flameParticleSystem->isPlaying());
    EXPECT_EQ(hapticsOf(bd::HapticKind::soft), 1);
}

TEST_F(mainSphereFever, TheLevelClimbsEveryTwoSecondsToFourAndMarkersKeepComing) {
    frame();
    pressAndFrame();
    while (!access::isInFever(*player)) frame();
    // Level, markers placed, soft vibrations at 0, 2, 4, 6 and 8 s into the fever.
    const int expectedLevels[] = {1, 2, 3, 4, 4};
    // Each turn checks first and then runs 2 s on, so step 0 looks at the very start of the fever.
    // The last turn expects a fourth marker and a fifth vibration although the level stays at 4.
    for (int step = 0; step < 5; ++step) {
        EXPECT_EQ(access::playerLevel(*player), expectedLevels[step]) << step << " steps in";
        EXPECT_EQ(activeMarkers(world), step) << step << " steps in";
        EXPECT_EQ(hapticsOf(bd::HapticKind::soft), step + 1) << step << " steps in";
        runFor(2.0);
    }
}

TEST_F(mainSphereFever, AMarkerIsPlacedJustBelowTheCharacter) {
    frame();
    pressAndFrame();
    player->enterFeverMode();
    // One marker interval, so one active marker is expected; were there more, the search below
    // would keep the last it meets.
    runFor(2.0);
    const glm::vec3 at = position();
    bd::SceneObject* marker = nullptr;
    world.forEachObject([&](bd::SceneObject& o) {
        if (o.layer() == 16 && o.activeSelf()) marker = &o;
    });
    ASSERT_NE(marker, nullptr);
    // Placed in the frame before this one's fall.
    EXPECT_NEAR(marker->transform().position().x, at.x, 1e-4f);
    // The body falls on after the marker is placed. Even at 42 a second a frame's fall is 0.7, so
    // a tolerance of 1 covers it.
    EXPECT_NEAR(marker->transform().position().y, at.y - 2.0f, 1.0f);
}

// The fill is a quarter per level: level 3 gives 0.75.
struct levelCase {
    int level;
    float fill;
};

class mainSphereLevel : public playerWorld, public ::testing::WithParamInterface<levelCase> {};

// Writes the level directly and lets setPlayerLevel() pass it on. The slider's target and the
// flame are checked at once, the sphere and the slope only after a second, since they get there in
// steps.
TEST_P(mainSphereLevel, ALevelShowsOnTheSliderAndTheFlame) {
    const levelCase c = GetParam();
    frame();
    access::playerLevel(*player) = c.level;
    player->setPlayerLevel();
    const auto i = static_cast<std::size_t>(c.level);
    EXPECT_FLOAT_EQ(player->powerSliderScriptRef->targetFillRate, c.fill);
    EXPECT_FLOAT_EQ(player->flameParticleSystem->emissionRate(), player->particleEmissions[i]);
    EXPECT_FLOAT_EQ(player->flameParticleSystem->startSpeed(), player->particleSpeeds[i]);
    // The flame's radius is tied to its speed, so a change to particleSpeeds changes both.
    EXPECT_FLOAT_EQ(player->flameParticleSystem->shapeRadius(), player->particleSpeeds[i] * 0.3f);
    // The sphere reaches the level's size and the slope its fall.
    runFor(1.0);
    EXPECT_FLOAT_EQ(player->destroyColliderGO->transform().localScale().x, player->destructionSphereScales[i]);
    const float size = player->destructionSphereScales[i];
    // Half the size minus 2 keeps the sphere's bottom 2 below the body: size 2 puts the centre at
    // -1, size 6 at 1.
    EXPECT_NEAR(player->destroyColliderGO->transform().localPosition().y, size * 0.5f - 2.0f, 1e-5f);
    EXPECT_NEAR(player->dYdx, player->playerSpeeds[i], 1e-4f);
}

// The levels double as indices into the player's tables, so a new case must stay within their
// length.
INSTANTIATE_TEST_SUITE_P(mainSphere, mainSphereLevel,
                         ::testing::Values(levelCase{0, 0.0f}, levelCase{1, 0.25f}, levelCase{2, 0.5f},
                                           levelCase{3, 0.75f}, levelCase{4, 1.0f}));

TEST_F(mainSphereFever, FeverIsFeltFasterAndWiderAtEveryLevel) {
    for (std::size_t i = 1; i < 5; ++i) {
        // Slopes of the fall are negative, so a faster one is the smaller number.
        EXPECT_LT(player->playerSpeeds[i], player->playerSpeeds[i - 1]) << i;
        EXPECT_GT(player->destructionSphereScales[i], player->destructionSphereScales[i - 1]) << i;
        EXPECT_GT(player->colliderEOLSizes[i], player->colliderEOLSizes[i - 1]) << i;
    }
    EXPECT_NEAR(player->playerSpeeds[0], -22.627417f, 1e-4f);
    // The smashing sphere's lowest point stays 2 below the body at every size.
    frame();
    EXPECT_FLOAT_EQ(player->destroyColliderGO->transform().localPosition().y -
                        player->destroyColliderGO->transform().localScale().y * 0.5f,
                    -2.0f);
}

TEST_F(mainSphereFever, ALevelAboveTheMaximumChangesNothing) {
    frame();
    // Fills go by quarters, so 0.3 belongs to no level and a write of any level's fill would show.
    player->powerSliderScriptRef->targetFillRate = 0.3f;
    access::playerLevel(*player) = 5;
    player->setPlayerLevel();
    frames(30);
    EXPECT_FLOAT_EQ(player->powerSliderScriptRef->targetFillRate, 0.3f);
    EXPECT_FLOAT_EQ(player->destroyColliderGO->transform().localScale().x, 2.0f);
}

TEST_F(mainSphereFever, GrowingFromFourToSixTakesTenStepsOfAFifth) {
    frame();
    // Tables made for the sum in the test's name: level 1 asks for size 6, and (6 - 4) / 0.2 = 10.
    // The sphere is then set to 4 by hand, as it would otherwise start from 2.
    player->destructionSphereScales = {4.0f, 6.0f, 6.0f, 6.0f, 6.0f};
    player->playerSpeeds = {-22.627417f, -30.0f, -30.0f, -30.0f, -30.0f};
    player->destroyColliderGO->transform().setLocalScale(glm::vec3(4.0f));
    access::playerLevel(*player) = 1;
    player->setPlayerLevel();
    // Holds the start size too, so ten steps give 11 entries. Rounding in the repeated 0.2 may
    // leave one tiny step more, hence the 12 allowed below.
    std::vector<float> sizes{4.0f};
    float previousSlope = player->dYdx;
    for (int i = 0; i < 60; ++i) {
        frame();
        const float size = player->destroyColliderGO->transform().localScale().x;
        // Not every frame brings a step, so a size is noted only when it changes.
        if (size != sizes.back()) sizes.push_back(size);
        // On the way the slope steepens by a tenth a step at most; the last step sets it.
        if (size < 6.0f) {
            // The slope has 30 - 22.63 = 7.37 to go, and nine steps of at most 0.1 cover 0.9 of
            // it. The last step makes up the rest in one jump, so it is left out of this limit.
            EXPECT_LE(previousSlope - player->dYdx, 0.1f + 1e-4f) << "step " << sizes.size();
        }
        previousSlope = player->dYdx;
    }
    // About ten steps of 0.2, the last one exactly on the size, the slope on the level's.
    ASSERT_GE(sizes.size(), 11u);
    EXPECT_LE(sizes.size(), 12u);
    EXPECT_NEAR(sizes[1], 4.2f, 1e-5f);
    EXPECT_EQ(sizes.back(), 6.0f);
    EXPECT_FLOAT_EQ(player->dYdx, -30.0f);
}

TEST_F(mainSphereFever, DroppingToLevelZeroMidGrowthStopsIt) {
    frame();
    access::playerLevel(*player) = 4;
    player->setPlayerLevel();
    // Lets the growth begin, so that the drop to level 0 has something to stop.
    frames(4);
    ASSERT_GT(player->destroyColliderGO->transform().localScale().x, 2.0f);
    access::playerLevel(*player) = 0;
    player->setPlayerLevel();
    // No frame has run since the call: level 0 is set at once, not stepped down to.
    EXPECT_FLOAT_EQ(player->destroyColliderGO->transform().localScale().x, 2.0f);
    EXPECT_NEAR(player->dYdx, -22.627417f, 1e-4f);
    // Half a second in which a growth still running would move the size or the slope off level
    // 0's.
    frames(30);
    EXPECT_FLOAT_EQ(player->destroyColliderGO->transform().localScale().x, 2.0f);
    EXPECT_NEAR(player->dYdx, -22.627417f, 1e-4f);
}

// A character that has just landed, with nothing scored.
class mainSphereIdle : public playerWorld {
protected:
    // A released jump of about a second, past the landing threshold, then a touch on a platform
    // layer. That landing is what starts the idle count the tests below wait for.
    void landed() {
        frame();
        pressAndFrame();
        input.releaseTouch(0);
        frames(60);
        bd::SceneObject& platform = thing(9, {0.0f, -10.0f, 0.0f}, true);
        touch(platform);
        ASSERT_EQ(mainSphere::playerState, State::idle);
    }
    // The object can still be active after it was told to hide, so activity alone is not enough:
    // the last trigger must not be the hiding one. The hash is worked out once and kept.
    bool bubbleUp() const {
        const commentsScript* bubble = player->commentsScriptRef;
        static const int hide = bd::Animator::stringToHash("hideComment");
        return bubble->sceneObject().activeSelf() && bubble->commentAnimator->lastTrigger() != hide;
    }
};

TEST_F(mainSphereIdle, TheHintShowsFiveSecondsAfterALandingAndGoesFiveLater) {
    landed();
    // The checks sit on either side of both limits: 4.9 and 5.02 s for showing, 9.92 and 10.04 s
    // for going. The 0.12 leaves room for whole frames.
    runFor(4.9);
    EXPECT_FALSE(bubbleUp());
    runFor(0.12);
    EXPECT_TRUE(bubbleUp());
    EXPECT_EQ(player->commentsScriptRef->commentText->text(), commentsScript::hintText);
    runFor(4.9);
    EXPECT_TRUE(bubbleUp());
    runFor(0.12);
    EXPECT_FALSE(bubbleUp());
    // Here the count has run to its end by itself; a press, in the next test, clears the handle
    // instead.
    EXPECT_FALSE(player->isRunning(access::idleCountRoutine(*player)));
}

TEST_F(mainSphereIdle, APressHidesTheBubbleAndStopsTheCount) {
    landed();
    // 6 s lies between the showing at 5 and the hiding at 10.
    runFor(6.0);
    ASSERT_TRUE(bubbleUp());
    pressAndFrame();
    EXPECT_FALSE(bubbleUp());
    EXPECT_FALSE(access::idleCountRoutine(*player));
}

// Six seconds pass the five after which a landing's hint would show. No landing led to the rest at
// the start, so no count runs.
TEST_F(mainSphereIdle, TheFirstRestHasNoCount) {
    frame();
    runFor(6.0);
    EXPECT_FALSE(bubbleUp());
}

using mainSphereEffects = playerWorld;

TEST_F(mainSphereEffects, TheSmoothColourChangeEndsExactlyOnItsColourAfterTwentySteps) {
    frame();
    player->changeCharacterColor({0.0f, 0.0f, 0.0f, 1.0f});
    player->smoothChangeMainBallColor({1.0f, 1.0f, 1.0f, 1.0f});
    std::vector<float> reds{0.0f};
    for (int i = 0; i < 60; ++i) {
        frame();
        const float r = player->skinnedMeshRenderer->propertyBlock().getColor(glm::vec4(-1.0f)).r;
        if (r != reds.back()) reds.push_back(r);
    }
    // Twenty steps of 0.05 and the start value make 21. A frame without a step repeats the red and
    // is not stored.
    ASSERT_EQ(reds.size(), 21u);
    for (std::size_t i = 0; i < reds.size(); ++i) EXPECT_NEAR(reds[i], 0.05f * float(i), 1e-5f) << i;
    // Exact, unlike the steps: twenty additions of 0.05 need not make 1 in floats, so the last
    // step has to set the target colour itself.
    EXPECT_EQ(player->skinnedMeshRenderer->propertyBlock().getColor(glm::vec4(-1.0f)), glm::vec4(1.0f));
}

TEST_F(mainSphereEffects, TheSlowMotionClimbsBackToFullSpeedInEightWaits) {
    frame();
    ASSERT_TRUE(player->startRoutine("slowDownTime"));
    // Read before a frame has run, so the first value shows that the routine drops the scale to
    // 0.2 as it starts. Eight steps of 0.1 lead from there to 1.0, nine values in all.
    std::vector<float> scales{world.time().timeScale};
    for (int i = 0; i < 200 && world.time().timeScale < 1.0f; ++i) {
        frame();
        if (world.time().timeScale != scales.back()) scales.push_back(world.time().timeScale);
    }
    ASSERT_EQ(scales.size(), 9u);
    for (std::size_t i = 0; i < scales.size(); ++i) EXPECT_NEAR(scales[i], 0.2f + 0.1f * float(i), 1e-5f) << i;
    // The loop leaves at 1 or above, so this rules out an overshoot.
    EXPECT_EQ(world.time().timeScale, 1.0f);
}

TEST_F(mainSphereEffects, TheSlowMotionSlowsTheFall) {
    frame();
    pressAndFrame();
    // The press frame leaves xFunc at 0, so the next frame shows one step alone: half a frame time
    // at half speed.
    world.time().timeScale = 0.5f;
    frame();
    EXPECT_NEAR(player->xFunc, 0.5f * frameTime, 1e-6f);
    player->resetTimeScale();
    EXPECT_EQ(world.time().timeScale, 1.0f);
}

}  // namespace
}  // namespace playertest
