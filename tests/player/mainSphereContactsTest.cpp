// What the character's contacts do: landings and their conditions, coins, TNT, the floor at
// the end of the level and the dive goal, each ending an attempt only once.
#include <cmath>

#include "camera/cameraController.h"
#include "hud/levelProgresionScript.h"
#include "platform/anim/animator.h"
#include "platform/render/particle_system.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "player/playerWorld.h"
#include "pool/objectLayers.h"

namespace playertest {
namespace {

// Layer numbers as thing() takes them. The landing table expects both to catch the character, and
// layer 11 not to.
constexpr int dayPlatform = 9;
constexpr int nightPlatform = 17;

// Hashes the name once and counts its id among the animator's fired triggers, so an expected 1
// fails on a second firing as well as on none.
int firedCount(const bd::Animator& animator, const char* name) {
    const int id = bd::Animator::stringToHash(name);
    int n = 0;
    for (int fired : animator.firedTriggers()) n += fired == id ? 1 : 0;
    return n;
}

// A character falling with the finger lifted, far enough into its jump to land.
class mainSphereContacts : public playerWorld {
protected:
    // The release comes before the 60 frames, so the second that follows is flown with the finger
    // up. The arc parameter then stands near 1.0, past the landing threshold of 0.679, so a test
    // can land straight away without setting xFunc.
    void falling() {
        frame();
        pressAndFrame();
        input.releaseTouch(0);
        frames(60);
        ASSERT_EQ(mainSphere::playerState, State::jumping);
        ASSERT_FALSE(access::fingerDown(*player));
    }
};

// The name becomes the test's suffix, so it must be unique and hold only letters, digits or
// underscores. The last field is the outcome expected from the ones before it.
struct landingCase {
    const char* name;
    int layer;
    float xFunc;
    bool fingerDown;
    bool died;
    bool lands;
};

class mainSphereLanding : public mainSphereContacts, public ::testing::WithParamInterface<landingCase> {};

// falling() gives a character that could land, then the case's values are written over it. No
// frame runs between touch() and the checks, so they see what the contact itself did.
TEST_P(mainSphereLanding, OnlyPastTheTopOfTheArcWithTheFingerLiftedAndAlive) {
    const landingCase c = GetParam();
    falling();
    // The threshold is 0.6 x 1.1313708 = 0.6788, which is why 0.678 must be refused and 0.68
    // accepted.
    player->xFunc = c.xFunc;
    access::fingerDown(*player) = c.fingerDown;
    // Sets the flag alone and leaves the state at jumping, so the dead case shows that the flag by
    // itself refuses the landing.
    access::died(*player) = c.died;
    bd::SceneObject& platform = thing(c.layer, {0.0f, -10.0f, 0.0f}, true);
    // Read after the setup, as a refused contact must leave whatever height was there.
    const float collisionBefore = access::collisionY(*player);
    touch(platform);
    if (c.lands) {
        EXPECT_EQ(mainSphere::playerState, State::idle);
        EXPECT_FLOAT_EQ(player->xFunc, 0.0f);
        // The rest height is the platform's plus 4: -10 + 4 = -6.
        EXPECT_FLOAT_EQ(access::collisionY(*player), -6.0f);
        EXPECT_FLOAT_EQ(access::idleYToFollow(*player), -6.0f);
        EXPECT_FALSE(player->destroyCollider->enabled());
        EXPECT_EQ(firedCount(*player->playerAnimator, "landed"), 1);
        EXPECT_TRUE(access::idleCountRoutine(*player));
    } else {
        EXPECT_EQ(mainSphere::playerState, State::jumping);
        EXPECT_FLOAT_EQ(player->xFunc, c.xFunc);
        EXPECT_FLOAT_EQ(access::collisionY(*player), collisionBefore);
        EXPECT_TRUE(player->destroyCollider->enabled());
    }
}

// 0.6 of the arc's length is 0.679, just past its top at 0.566.
INSTANTIATE_TEST_SUITE_P(mainSphere, mainSphereLanding,
                         ::testing::Values(landingCase{"rising", dayPlatform, 0.5f, false, false, false},
                                           landingCase{"justBeforeTheThreshold", dayPlatform, 0.678f, false, false,
                                                       false},
                                           landingCase{"justPastTheThreshold", dayPlatform, 0.68f, false, false, true},
                                           landingCase{"falling", dayPlatform, 2.0f, false, false, true},
                                           landingCase{"nightPlatform", nightPlatform, 2.0f, false, false, true},
                                           landingCase{"fingerHeld", dayPlatform, 2.0f, true, false, false},
                                           landingCase{"dead", dayPlatform, 2.0f, false, true, false},
                                           landingCase{"notAPlatform", 11, 2.0f, false, false, false}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(mainSphereContacts, ALandedCharacterSettlesFourAboveThePlatform) {
    falling();
    const float x = position().x;
    // The platform is 3 below the body, so the rest height is y - 3 + 4, one above the point of
    // contact, and the character has to rise to it.
    touch(thing(dayPlatform, {0.0f, position().y - 3.0f, 0.0f}, true));
    const float rest = access::collisionY(*player);
    // 120 frames, each closing a twelfth of the gap, leave about 0.00003 of it, well inside the
    // tolerance.
    frames(120);
    EXPECT_NEAR(position().y, rest, 1e-3f);
    EXPECT_NEAR(position().x, x, 1e-3f);
}

TEST_F(mainSphereContacts, ALandingInFeverEndsIt) {
    falling();
    player->enterFeverMode();
    // Level 1 comes with the fever and level 2 two seconds later; the extra 0.1 s clears that step
    // without nearing the next.
    runFor(2.1);
    ASSERT_EQ(access::playerLevel(*player), 2);
    // 2.0 is past the landing threshold but short of 3.05, where a fall starts fever by itself.
    player->xFunc = 2.0f;
    touch(thing(dayPlatform, {0.0f, -30.0f, 0.0f}, true));
    EXPECT_FALSE(access::isInFever(*player));
    EXPECT_EQ(access::playerLevel(*player), 0);
    EXPECT_FALSE(player->flameParticleSystem->isPlaying());
    EXPECT_FALSE(access::StartCountingRoutine(*player));
    // No frame has run since touch(), so the slope goes back to level 0's in the contact itself,
    // not by steps.
    EXPECT_NEAR(player->dYdx, -22.627417f, 1e-4f);
}

TEST_F(mainSphereContacts, ACoinScoresTwoInAnyState) {
    falling();
    bd::SceneObject& first = thing(layers::coin, {0.0f, 0.0f, 0.0f}, true);
    touch(first);
    EXPECT_EQ(score->currentScore, 2);
    EXPECT_FALSE(first.activeSelf());
    // The state is forced so that the second coin is met outside the jump. coinCount counts coins
    // and currentScore their points, hence 2 against 4.
    mainSphere::playerState = State::bonusDiving;
    touch(thing(layers::coin, {0.0f, 0.0f, 0.0f}, true));
    EXPECT_EQ(score->currentScore, 4);
    EXPECT_EQ(player->coinCount, 2);
}

TEST_F(mainSphereContacts, TNTKillsOnceAndLandingsStop) {
    falling();
    bd::SceneObject& stick = thing(layers::tntStick, position(), false);
    // Counted before the first hit, so that one more at the end means a single reload for both
    // sticks.
    const std::size_t callsBefore = world.delayedCalls().size();
    // The death arc starts from the height of the hit, with xFunc back at 0.
    const float y = position().y;
    hit(stick);
    EXPECT_EQ(mainSphere::playerState, State::died);
    EXPECT_TRUE(access::died(*player));
    EXPECT_FLOAT_EQ(player->xFunc, 0.0f);
    EXPECT_FLOAT_EQ(access::collisionY(*player), y);
    EXPECT_TRUE(player->isInvoking("reloadScene"));
    EXPECT_EQ(hapticsOf(bd::HapticKind::lose), 1);
    EXPECT_EQ(firedCount(*player->playerAnimator, "died"), 1);

    // A second stick met on the way down: no second loss, no second reload.
    hit(thing(layers::tntStick, position(), false));
    EXPECT_EQ(world.delayedCalls().size(), callsBefore + 1);
    EXPECT_EQ(hapticsOf(bd::HapticKind::lose), 1);
    EXPECT_EQ(firedCount(*player->playerAnimator, "died"), 1);

    // With the finger up and xFunc past the threshold this platform would otherwise catch the
    // character, so the refusal can come only from the death.
    player->xFunc = 2.0f;
    touch(thing(dayPlatform, {0.0f, y - 3.0f, 0.0f}, true));
    EXPECT_EQ(mainSphere::playerState, State::died);
}

TEST_F(mainSphereContacts, TheDeathArcPopsUpAndDriftsAway) {
    falling();
    const float y = position().y;
    hit(thing(layers::tntStick, position(), false));
    float highest = y;
    // 90 frames are 1.5 s: enough to pass the top, which is as high as a jump's, and to drop below
    // the start. They also give the 20 x 1.5 = 30 expected for z.
    for (int i = 0; i < 90; ++i) {
        frame();
        highest = std::max(highest, position().y);
    }
    EXPECT_NEAR(highest, y + 6.4f, 0.01f);
    // 20 units a second away from the camera.
    EXPECT_NEAR(position().z, 30.0f, 1e-3f);
    EXPECT_LT(position().y, y);
}

// Death clears the fever flag along with the level, where the floor in the next test leaves the
// flag on.
TEST_F(mainSphereContacts, DyingInFeverEndsTheFeverFirst) {
    falling();
    player->enterFeverMode();
    hit(thing(layers::tntStick, position(), false));
    EXPECT_FALSE(access::isInFever(*player));
    EXPECT_EQ(access::playerLevel(*player), 0);
    EXPECT_EQ(mainSphere::playerState, State::died);
}

TEST_F(mainSphereContacts, TheFloorAboveLevelZeroStartsTheBounceOnce) {
    falling();
    player->enterFeverMode();
    // 4.1 s pass two steps, to level 2 at 2 s and to level 3 at 4 s. The level must be above 0 at
    // the hit, or the floor would start the dance instead of the bounce.
    runFor(4.1);
    ASSERT_EQ(access::playerLevel(*player), 3);
    bd::SceneObject& floor = thing(layers::endOfLevelFloor, position(), false);
    hit(floor);
    EXPECT_EQ(mainSphere::playerState, State::bouncing);
    EXPECT_EQ(access::playerLevel(*player), 0);
    EXPECT_FALSE(player->flameParticleSystem->isPlaying());
    EXPECT_FALSE(access::StartCountingRoutine(*player));
    // The fever flag is left on.
    EXPECT_TRUE(access::isInFever(*player));
    // The sphere is back at its level 0 size of 2 at once, and its centre at 2 / 2 - 2 = -1, which
    // keeps its lowest point 2 below the body.
    EXPECT_FLOAT_EQ(player->destroyColliderGO->transform().localScale().x, 2.0f);
    EXPECT_FLOAT_EQ(player->destroyColliderGO->transform().localPosition().y, -1.0f);
    EXPECT_FALSE(player->levelProgress->sceneObject().activeSelf());
    EXPECT_EQ(player->mainCameraController->state(), cameraController::followState::bouncing);
    // The bounce follows alpha x² + beta x, whose second root is 8.75 / 3.5 = 2.5 and whose top,
    // halfway at 1.25, is 5.46875 high. The next test measures that top in flight.
    EXPECT_FLOAT_EQ(access::alpha(*player), -3.5f);
    EXPECT_FLOAT_EQ(access::beta(*player), 8.75f);
    EXPECT_FLOAT_EQ(access::rootX(*player), 2.5f);
    EXPECT_FLOAT_EQ(player->dYdx, -40.25f);
    EXPECT_TRUE(player->isInvoking("setCameraToFinished"));
    // The floor's collider stays on, so the character has to turn away the second hit itself.
    EXPECT_TRUE(floor.getComponent<bd::BoxCollider>()->enabled());

    const std::size_t calls = world.delayedCalls().size();
    hit(floor);
    EXPECT_EQ(world.delayedCalls().size(), calls);
    EXPECT_EQ(firedCount(*player->playerAnimator, "levelEnd"), 1);
}

TEST_F(mainSphereContacts, TheBounceRisesThenTurnsIntoTheDive) {
    falling();
    player->enterFeverMode();
    const glm::vec3 start = position();
    hit(thing(layers::endOfLevelFloor, start, false));
    float highest = start.y;
    float highestAt = 0.0f;
    int frame = 0;
    // The cap ends the loop if the dive never starts. It is due after about 113 frames, as xFunc
    // gains 2 a second here: 3.75 / 2 = 1.875 s.
    while (mainSphere::playerState == State::bouncing && frame < 200) {
        // The local counter hides the fixture's frame(), so the call needs this.
        this->frame();
        ++frame;
        if (position().y > highest) {
            highest = position().y;
            highestAt = player->xFunc;
        }
    }
    EXPECT_NEAR(highest, start.y + 5.46875f, 0.01f);
    EXPECT_NEAR(highestAt, 1.25f, 0.02f);
    // The frame that starts at 3.75 or more still moves, then switches: about 1.9 s in.
    EXPECT_EQ(mainSphere::playerState, State::bonusDiving);
    // xFunc gains two frame times a frame. One step back it is already at 3.75, two steps back
    // still short of it, so the switch came on the first frame that could make it.
    EXPECT_GE(player->xFunc - 2.0f * frameTime, 3.75f - 1e-4f);
    EXPECT_LT(player->xFunc - 4.0f * frameTime, 3.75f);
    EXPECT_NEAR(position().y, player->arc(player->xFunc), 1e-3f);
    // From a start at 0 the bounce hands over near -8 x 3.75 = -30, which is where the dive
    // settles.
    EXPECT_NEAR(position().z, start.z - 8.0f * player->xFunc, 1e-3f);
    // The dive eases out to -30 and keeps falling.
    frames(120);
    EXPECT_NEAR(position().z, -30.0f, 0.1f);
    EXPECT_LT(position().y, start.y - 40.0f);
}

TEST_F(mainSphereContacts, TheDiveGoalEndsTheLevelOnce) {
    falling();
    bd::SceneObject& goal = thing(layers::diveGoal, position(), true);
    // Touched straight from the jump: the goal asks for no bounce or dive before it.
    touch(goal);
    EXPECT_EQ(mainSphere::playerState, State::finished);
    EXPECT_EQ(hapticsOf(bd::HapticKind::win), 1);
    EXPECT_TRUE(player->isInvoking("stopPlayer"));
    EXPECT_TRUE(player->isInvoking("gameWonAfterDiving"));
    const std::size_t calls = world.delayedCalls().size();
    touch(goal);
    EXPECT_EQ(world.delayedCalls().size(), calls);
    EXPECT_EQ(hapticsOf(bd::HapticKind::win), 1);

    // Just past the one second that stopPlayer waits, and well short of the end sequence, which
    // comes 4 s after the goal.
    runFor(1.01);
    EXPECT_EQ(mainSphere::playerState, State::stopped);
    EXPECT_FALSE(player->skinnedMeshRenderer->enabled());
    EXPECT_FALSE(player->powerSliderScriptRef->sceneObject().activeSelf());
    const glm::vec3 stoppedAt = position();
    frames(10);
    EXPECT_EQ(position(), stoppedAt);
}

TEST_F(mainSphereContacts, NoFinishAfterTheDeath) {
    falling();
    hit(thing(layers::tntStick, position(), false));
    // Taken with the reload already waiting. No frame runs after it, so an unchanged count means
    // that neither the floor nor the goal scheduled anything.
    const std::size_t calls = world.delayedCalls().size();
    player->enterFeverMode();
    hit(thing(layers::endOfLevelFloor, position(), false));
    touch(thing(layers::diveGoal, position(), true));
    EXPECT_EQ(mainSphere::playerState, State::died);
    EXPECT_EQ(world.delayedCalls().size(), calls);
    EXPECT_EQ(hapticsOf(bd::HapticKind::win), 0);
}

}  // namespace
}  // namespace playertest
