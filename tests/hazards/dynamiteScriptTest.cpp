/*
 * Drives an armed stick on a platform through contact, explosion and quiet removal, and checks
 * which of its parts show, what it still listens to and when it is put away. The shared fixture
 * builds the stick, touch() calls its contact handlers directly, and runUntil() advances the world
 * clock so that delayed steps can happen. Explosions and removals come from static counters, read
 * as differences from a baseline. The blast fixture instead moves a character through physics
 * steps, so its contacts come from the simulation.
 */
#include "hazards/dynamiteScript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hazards/boxPlatformScript.h"
#include "hazards/groupOfTNTsScript.h"
#include "platform/core/log.h"
#include "platform/core/run_frame.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics_scene.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "scenes/towerLayout.h"
#include "scenes/towerTemplates.h"

namespace {

using bd::SceneObject;

// A stick from the game's template, armed, on a bare platform 10 units up.
class dynamiteScriptTest : public ::testing::Test, public bd::test::PhysicsScene {
protected:
    dynamiteScriptTest() {
        platformObject = &object("platform", {0.0f, 10.0f, 0.0f});
        platform = &platformObject->addComponent<boxPlatformScript>();
        stickObject = &world.instantiate(scenes::tntStickTemplate());
        // The stick stays inactive while it is placed, parented and given its platform, so the
        // activation below runs with all of that in place.
        stickObject->setActive(false);
        stick = stickObject->getComponent<dynamiteScript>();
        stickObject->transform().setPosition({5.0f, 10.0f, 1.5f});
        stickObject->setParent(platformObject, true);
        stick->assignBoxPlatfromScript(platform);
        stickObject->setActive(true);
        // The counters are static and outlive a single test, so the baselines are taken last and
        // explosions() and removals() count only what the test itself causes.
        exploded = dynamiteScript::explodedCount;
        removed = dynamiteScript::removedCount;
    }

    // Something of that layer touching the stick, as the physics world reports it.
    void touch(int layer, bool trigger) {
        SceneObject& other = object("toucher", stickObject->transform().position());
        other.setLayer(layer);
        bd::SphereCollider& collider = other.addComponent<bd::SphereCollider>(0.5f);
        // The flag only picks which handler is called; the collider itself is not made a trigger,
        // and no physics step runs here.
        if (trigger) {
            stick->onTriggerEnter(collider);
        } else {
            bd::Collision contact;
            contact.collider = &collider;
            contact.sceneObject = &other;
            contact.thisCollider = stick->destroyCollider;
            stick->onCollisionEnter(contact);
        }
    }

    // Runs whole frames, so the clock may end up to one frame past the given time. The time is
    // absolute, not counted from the call: a time already passed runs no frame.
    void runUntil(double seconds) {
        while (world.time().time < seconds) bd::test::runFrame(world);
    }

    bool partsShown() const {
        return stick->dynamiteMeshrenderer->enabled() && stick->destroyCollider->enabled() &&
               stick->lightGO->activeSelf();
    }
    // Not the negation of partsShown(): with only some of the three parts switched off, both
    // return false, so a half-hidden stick fails either check.
    bool partsHidden() const {
        return !stick->dynamiteMeshrenderer->enabled() && !stick->destroyCollider->enabled() &&
               !stick->lightGO->activeSelf();
    }
    int explosions() const { return dynamiteScript::explodedCount - exploded; }
    int removals() const { return dynamiteScript::removedCount - removed; }

    SceneObject* platformObject = nullptr;
    boxPlatformScript* platform = nullptr;
    SceneObject* stickObject = nullptr;
    dynamiteScript* stick = nullptr;
    int exploded = 0;
    int removed = 0;
};

TEST_F(dynamiteScriptTest, AnArmedStickShowsItsPartsWithTheBlastOffAndListensToItsPlatform) {
    EXPECT_TRUE(partsShown());
    EXPECT_FALSE(stick->explodeCollider->activeSelf());
    EXPECT_EQ(stick->dynamiteType, dynamiteScript::Type::platform);
    EXPECT_EQ(stick->boxPlatformScriptRef, platform);
    EXPECT_EQ(platform->srinkSubscriberCount(), 1u);
}

// One contact and the counts it must cause. In the cases below at most one of the two counts is 1,
// since a single contact either explodes the stick, removes it quietly or does nothing.
struct ContactCase {
    const char* name;
    int layer;
    bool trigger;
    int explosions;
    int removals;
};

class dynamiteContactTest : public dynamiteScriptTest, public ::testing::WithParamInterface<ContactCase> {};

TEST_P(dynamiteContactTest, ReactsOnlyToTheBreakersAndTheBody) {
    const ContactCase& c = GetParam();
    touch(c.layer, c.trigger);
    EXPECT_EQ(explosions(), c.explosions);
    EXPECT_EQ(removals(), c.removals);
    // Only an explosion may switch the blast on, while either outcome hides the stick. For layer 7
    // as a trigger (0 explosions, 1 removal) the blast must stay off and the parts must be hidden.
    EXPECT_EQ(stick->explodeCollider->activeSelf(), c.explosions == 1);
    EXPECT_EQ(partsHidden(), c.explosions + c.removals > 0);
}

// Layers 7 and 15 count only through the trigger handler and layer 8 only through the collision
// handler. Each of them is also sent through the other handler, where nothing may happen.
INSTANTIATE_TEST_SUITE_P(
    Layers, dynamiteContactTest,
    ::testing::Values(ContactCase{"smashingSphereEnters", 15, true, 1, 0},
                      ContactCase{"quietBreakerEnters", 7, true, 0, 1}, ContactCase{"bodyTouchesSolid", 8, false, 1, 0},
                      ContactCase{"bodyAsTrigger", 8, true, 0, 0}, ContactCase{"smashingSphereSolid", 15, false, 0, 0},
                      ContactCase{"quietBreakerSolid", 7, false, 0, 0}, ContactCase{"platformTrigger", 9, true, 0, 0},
                      ContactCase{"anotherStick", 14, false, 0, 0}, ContactCase{"destructionSphere", 22, true, 0, 0},
                      ContactCase{"defaultLayer", 0, true, 0, 0}),
    [](const ::testing::TestParamInfo<ContactCase>& p) { return p.param.name; });

// Each delay is bracketed by 0.05 s on both sides, three frames of 1/60 s, which leaves room for
// runUntil() overshooting by a frame. The touch happens before any frame has run, so clock time
// equals time since the explosion.
TEST_F(dynamiteScriptTest, AnExplosionShowsTheBlastForHalfASecondAndPutsTheStickAwayAfterThree) {
    touch(15, true);
    EXPECT_TRUE(stick->explodeParticles->isPlaying());
    EXPECT_FALSE(stick->destroyParticles->isPlaying());
    runUntil(0.45);
    EXPECT_TRUE(stick->explodeCollider->activeSelf());
    runUntil(0.55);
    EXPECT_FALSE(stick->explodeCollider->activeSelf());
    runUntil(2.95);
    EXPECT_TRUE(stickObject->activeSelf());
    // It stays on its platform and subscribed until then.
    EXPECT_EQ(stickObject->parent(), platformObject);
    EXPECT_EQ(platform->srinkSubscriberCount(), 1u);
    runUntil(3.05);
    EXPECT_FALSE(stickObject->activeSelf());
}

TEST_F(dynamiteScriptTest, QuietRemovalLetsGoOfThePlatformWhereItStandsWithNoBlast) {
    const glm::vec3 at = stickObject->transform().position();
    // The platform reaches the stick through its subscription; nothing touches the stick in this
    // test.
    platform->srink();
    EXPECT_EQ(removals(), 1);
    EXPECT_TRUE(stick->destroyParticles->isPlaying());
    EXPECT_FALSE(stick->explodeCollider->activeSelf());
    EXPECT_TRUE(partsHidden());
    EXPECT_EQ(platform->srinkSubscriberCount(), 0u);
    EXPECT_EQ(stickObject->parent(), nullptr);
    // Letting go of the parent must not shift the stick in the world, hence the exact comparison
    // with the position taken beforehand.
    EXPECT_EQ(stickObject->transform().position(), at);
    runUntil(2.95);
    EXPECT_TRUE(stickObject->activeSelf());
    runUntil(3.05);
    EXPECT_FALSE(stickObject->activeSelf());
}

TEST_F(dynamiteScriptTest, AnExplodedStickOnAPassedPlatformIsRemovedOnceMore) {
    touch(15, true);
    // At 1.0 s the blast is over but the stick is not yet put away, so it is still subscribed and
    // the platform can reach it.
    runUntil(1.0);
    platform->srink();
    EXPECT_EQ(explosions(), 1);
    EXPECT_EQ(removals(), 1);
    EXPECT_EQ(platform->srinkSubscriberCount(), 0u);
    EXPECT_EQ(stickObject->parent(), nullptr);
    // The stick is still waiting to be put away after the second event, so the later removal must
    // not leave it without a pending disableSelf.
    EXPECT_TRUE(stick->isInvoking("disableSelf"));
}

TEST_F(dynamiteScriptTest, AnUnknownTypeIsLoggedAndKeepsItsSubscription) {
    // Clears earlier entries so that only a message logged by this call can satisfy the search
    // below.
    bd::Log::clearHistory();
    // The cast forces a value that is neither platform nor group. Hiding the parts, letting go of
    // the parent and the timed switch-off must still happen; only the unsubscribing depends on a
    // known type.
    stick->dynamiteType = static_cast<dynamiteScript::Type>(7);
    stick->destroyDynamites();
    bool logged = false;
    for (const auto& line : bd::Log::history()) logged |= line.error && line.text == "Dynamite Type error";
    EXPECT_TRUE(logged);
    EXPECT_EQ(platform->srinkSubscriberCount(), 1u);
    EXPECT_TRUE(partsHidden());
    EXPECT_EQ(stickObject->parent(), nullptr);
    runUntil(3.05);
    EXPECT_FALSE(stickObject->activeSelf());
}

TEST_F(dynamiteScriptTest, AStickHandedToAnotherPlatformIsRemovedOnlyByTheNewOne) {
    // Swept away while armed (no removal, so still listening), then handed out again.
    stickObject->setActive(false);
    SceneObject& otherObject = object("other platform", {0.0f, -90.0f, 0.0f});
    auto& other = otherObject.addComponent<boxPlatformScript>();
    stickObject->setParent(&otherObject, false);
    stick->assignBoxPlatfromScript(&other);
    stickObject->setActive(true);
    // The old subscription must be gone by the time the stick is active again. Otherwise the old
    // platform's srink() would remove a stick that now stands on another one.
    EXPECT_EQ(platform->srinkSubscriberCount(), 0u);
    platform->srink();
    EXPECT_EQ(removals(), 0);
    EXPECT_TRUE(partsShown());
    other.srink();
    EXPECT_EQ(removals(), 1);
}

// A group moving along x, with the stick made one of its own.
class dynamiteInGroupTest : public dynamiteScriptTest {
protected:
    // The path fields are filled while the group is inactive and it is activated last, so it is
    // already moving when a test hands it the stick.
    dynamiteInGroupTest() {
        groupObject = &world.instantiate(scenes::movingGroupTemplate());
        groupObject->setActive(false);
        group = groupObject->getComponent<groupOfTNTsScript>();
        group->moveInt = 1;
        group->x0 = -4.0f;
        group->x1 = 4.0f;
        group->speed = 1.0f;
        groupObject->setActive(true);
    }

    SceneObject* groupObject = nullptr;
    groupOfTNTsScript* group = nullptr;
};

// Both contacts hit the same stick. The body sets it off but leaves the group moving; the sphere
// then stops the group even though the stick has already exploded.
TEST_F(dynamiteInGroupTest, TheSmashingSphereStopsTheGroupButTheBodyDoesNot) {
    stickObject->setParent(groupObject, true);
    stick->assignGroupOfTNTsScript(group);
    touch(8, false);
    EXPECT_EQ(explosions(), 1);
    EXPECT_TRUE(group->moving());
    touch(15, true);
    EXPECT_FALSE(group->moving());
}

// Assigning a platform changes the type but keeps the earlier group reference. The sphere contact
// acts on that reference, whatever the type says, so the group stops although the stick now
// belongs to a platform.
TEST_F(dynamiteInGroupTest, AStickThatOnceServedAGroupStillStopsItOnAPlatform) {
    stick->assignGroupOfTNTsScript(group);
    stick->assignBoxPlatfromScript(platform);
    EXPECT_EQ(stick->dynamiteType, dynamiteScript::Type::platform);
    EXPECT_EQ(stick->groupOfTNTsScriptRef, group);
    touch(15, true);
    EXPECT_FALSE(group->moving());
}

// The character as the blast sees it: a solid body on layer 8 and a smashing sphere below it
// whose lowest point is 2 under the body's centre, moved together by a kinematic body; the stick
// stands at the origin.
class dynamiteBlastTest : public ::testing::TestWithParam<float>, public bd::test::PhysicsScene {
protected:
    dynamiteBlastTest() {
        stickObject = &world.instantiate(scenes::tntStickTemplate());
        character = &mover("character", {0.0f, 8.0f, 0.0f});
        character->setLayer(8);
        character->addComponent<bd::SphereCollider>(1.0f);
        body = &listen(*character);
    }

    // The centre is set from the radius so that the lowest point is the same for every size:
    // radius 0.5 gives a centre at 6.5, radius 1.5 one at 7.5, and both reach down to 6, which is
    // 2 below the body's centre at 8.
    void addSphere(float radius) {
        SceneObject& sphere = object("smashingSphere", {0.0f, 8.0f + radius - 2.0f, 0.0f}, character);
        sphere.setLayer(15);
        sphere.addComponent<bd::SphereCollider>(radius).setTrigger(true);
    }

    // What of layer 14 touched the body, by object name.
    std::vector<std::string> hitBy() const {
        std::vector<std::string> names;
        // Keeps repeated contacts and their order, so the comparison in the test also fails if the
        // same object is reported twice.
        for (const bd::Collision& c : body->contacts)
            if (c.sceneObject->layer() == 14) names.push_back(c.sceneObject->name());
        return names;
    }

    SceneObject* stickObject = nullptr;
    SceneObject* character = nullptr;
    bd::test::ContactLog* body = nullptr;
};

TEST_P(dynamiteBlastTest, ALevelZeroSphereThatSetsAStickOffBringsTheBlastOntoTheCharacter) {
    addSphere(GetParam());
    const int before = dynamiteScript::explodedCount;
    // A fast fall, half a unit a step. The blast must be on the body in the very next step, not
    // only once the character has fallen onto the spot.
    int explodedAt = -1;
    int hitAt = -1;
    // Forty steps of 0.5 carry the body from 8 down to -12, well past the stick at the origin, so
    // a missing explosion or hit ends the loop with -1 instead of running on.
    for (int i = 0; i < 40 && hitAt < 0; ++i) {
        character->transform().setPosition(character->transform().position() - glm::vec3(0.0f, 0.5f, 0.0f));
        step();
        // Only the first step that shows a higher count is kept; the guard stops later passes from
        // overwriting it.
        if (explodedAt < 0 && dynamiteScript::explodedCount > before) explodedAt = i;
        if (!hitBy().empty()) hitAt = i;
    }
    ASSERT_GE(explodedAt, 0);
    EXPECT_EQ(dynamiteScript::explodedCount, before + 1);
    // Exactly one step later: a hit in the same step fails as well as a late one.
    EXPECT_EQ(hitAt, explodedAt + 1);
    EXPECT_EQ(hitBy(), std::vector<std::string>{"explodeCollider"}) << "the blast, not the stick itself";
}

INSTANTIATE_TEST_SUITE_P(SphereRadii, dynamiteBlastTest, ::testing::Values(0.5f, 0.75f, 1.0f, 1.5f));

TEST_F(dynamiteScriptTest, TheBlastDoesNotReachACharacterOnTheOtherSideOfTheShaft) {
    // Ten units to the left of the stick, which puts the character at x = -5 while the stick
    // stands at x = 5.
    SceneObject& character = mover("character", stickObject->transform().position() - glm::vec3(10.0f, 0.0f, 0.0f));
    character.setLayer(8);
    character.addComponent<bd::SphereCollider>(1.0f);
    bd::test::ContactLog& heard = listen(character);
    step();
    touch(15, true);
    step(3);
    // Shows that the blast was still on during the three steps, so the empty contact list means it
    // did not reach the character rather than that it had ended.
    EXPECT_TRUE(stick->explodeCollider->activeSelf());
    EXPECT_TRUE(heard.contacts.empty());
}

}  // namespace
