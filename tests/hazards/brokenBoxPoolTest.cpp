/*
 * Follows shattered versions through their pool: handed to a box, flown, freed, taken by another
 * box and destroyed with the scene. A breaking box asks for the kind it drew; the pool gives it a
 * free version or makes one, hangs it under the box and counts it as in use until its pieces are
 * back. The tests watch this through madeCount and freeCount per kind and by comparing version
 * pointers. Worlds start with no version made unless a test changes the kinds, which is what lets
 * a count reveal the cut a box drew. Flights and put-backs progress only while frames run.
 */
#include "hazards/brokenBoxPool.h"

#include <gtest/gtest.h>

#include <vector>

#include "hazards/boxWorld.h"
#include "hazards/brokenBoxPartScript.h"
#include "hazards/brokenBoxScript.h"
#include "hazards/myBoxScript.h"
#include "hazards/myBoxScriptEOL.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"

namespace {

using boxtest::BoxWorld;

// Waits for a finished flight add a frame to this, so that the put-back itself has run before the
// checks.
constexpr int framesPerFlight = 180;  // 3 s

// Reads the piece's own switch, so the count does not depend on whether the version or the box
// above it is active.
int activeCount(const brokenBoxScript& version) {
    int n = 0;
    for (bd::SceneObject* piece : version.sceneObject().children()) n += piece->activeSelf() ? 1 : 0;
    return n;
}

// Breaks a box the way the character does, and returns the version it took.
brokenBoxScript* smash(BoxWorld& game, myBoxScript& box) {
    // A radius of 0.5 at the box's own position keeps the hit to that box.
    bd::SceneObject& sphere = game.probe(15, box.transform().position(), 0.5f);
    game.frame();
    sphere.setActive(false);
    // Children without a brokenBoxScript, and versions already free, are passed over. A null
    // result means the box did not break or got no version.
    for (bd::SceneObject* child : box.sceneObject().children())
        if (auto* version = child->getComponent<brokenBoxScript>(); version && version->inUse()) return version;
    return nullptr;
}

// The cut a box drew, as the kind the pool made its one version of.
brokenBoxKind drawnKind(const BoxWorld& game, const myBoxScript& box) {
    // The draw itself is not visible here, so it is inferred from the pool: the first of the box's
    // kinds with a version made. That holds only after the box has broken and while no other kind
    // of its list has been made.
    for (brokenBoxKind k : box.brokenBoxScripts)
        if (game.shattered->madeCount(k) > 0) return k;
    // ADD_FAILURE records the failure without stopping, so the caller goes on with kind 0.
    ADD_FAILURE() << "no version made";
    return 0;
}

class brokenBoxPoolTest : public ::testing::Test {
protected:
    // Runs a frame before anything is placed, so the pool and the managers have had their start.
    // Start 3 with step 1 gives box 0 colour 3.
    void SetUp() override {
        game.frame();
        platform = &game.placePlatform(-10.0f, 9, 3, 1);
        box = platform->myBoxScripts[0];
    }

    // A box of another platform that, whatever it draws, breaks into the same cut as `box`.
    myBoxScript& sameCutBox(int colourStart) {
        // With step 0, box 2 wears colourStart itself: colourStart + 2 * 0.
        myBoxScript& other = *game.placePlatform(-30.0f, 9, colourStart, 0).myBoxScripts[2];
        // Filling each slot with the same kind leaves the draw a single outcome. `box` must have
        // broken before this is called, or drawnKind finds nothing made.
        other.brokenBoxScripts.fill(drawnKind(game, *box));
        return other;
    }

    BoxWorld game;
    boxPlatformScript* platform = nullptr;
    myBoxScript* box = nullptr;
};

TEST_F(brokenBoxPoolTest, AHandedOutVersionStandsInTheBoxWithItsPiecesAtRest) {
    const brokenBoxKind kind = box->brokenBoxScripts[1];
    ASSERT_EQ(game.shattered->madeCount(kind), 0u);
    brokenBoxScript* version = game.shattered->handOut(kind, box->sceneObject());
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(game.shattered->madeCount(kind), 1u) << "none was free: one was made";
    EXPECT_EQ(version->sceneObject().parent(), &box->sceneObject());
    // The version is switched on at the hand-out while its pieces stay off; they come out with
    // explodePieces.
    EXPECT_TRUE(version->sceneObject().activeInHierarchy());
    // It counts as taken from the hand-out on, before any blast, so a second request cannot
    // receive it as well.
    EXPECT_TRUE(version->inUse());
    EXPECT_EQ(version->transform().localPosition(), glm::vec3(0.0f));
    EXPECT_EQ(version->transform().position(), box->transform().position());
    ASSERT_EQ(version->brokenBoxPartScripts.size(), 4u);
    EXPECT_EQ(activeCount(*version), 0);
    EXPECT_EQ(game.shattered->handOut(250, box->sceneObject()), nullptr) << "a kind the pool lacks";
}

TEST_F(brokenBoxPoolTest, AVersionBackFromItsFlightIsTakenByTheNextBreakAndNothingNewIsMade) {
    brokenBoxScript* first = smash(game, *box);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(activeCount(*first), 4);
    const brokenBoxKind kind = drawnKind(game, *box);
    game.frames(framesPerFlight + 1);
    EXPECT_FALSE(first->inUse());
    // inUse and the version's switch go together: the last piece to come back frees the version
    // and turns it off.
    EXPECT_FALSE(first->sceneObject().activeSelf()) << "a free version is switched off";
    EXPECT_EQ(game.shattered->freeCount(kind), 1u);

    myBoxScript& other = sameCutBox(0);
    EXPECT_EQ(smash(game, other), first);
    EXPECT_EQ(game.shattered->madeCount(kind), 1u);
    EXPECT_EQ(first->sceneObject().parent(), &other.sceneObject()) << "moved to the breaking box";
    EXPECT_EQ(activeCount(*first), 4);
}

TEST_F(brokenBoxPoolTest, WithAllOfAKindInUseItGrowsByOne) {
    const brokenBoxKind kind = box->brokenBoxScripts[4];
    std::vector<brokenBoxScript*> out;
    for (int i = 0; i < 3; ++i) {
        out.push_back(game.shattered->handOut(kind, platform->myBoxScripts[i]->sceneObject()));
        // The flight is what brings a version back by itself. The hit point may be anything, as
        // platform pieces are not steered by it.
        out.back()->explodePieces({});
    }
    EXPECT_EQ(game.shattered->madeCount(kind), 3u);
    EXPECT_NE(out[0], out[1]);
    EXPECT_NE(out[1], out[2]);
    // Three hand-outs without a return in between: the pool grew each time instead of taking a
    // version back from a box.
    EXPECT_EQ(game.shattered->freeCount(kind), 0u);
    game.frames(framesPerFlight + 1);
    EXPECT_EQ(game.shattered->freeCount(kind), 3u);
}

// The fault a shared version invites: the put-back of an earlier flight, still due when the
// version flies again for another box, must not cut the new flight short.
TEST_F(brokenBoxPoolTest, AReusedVersionCarriesNothingOfItsEarlierBreak) {
    brokenBoxScript* version = smash(game, *box);
    ASSERT_NE(version, nullptr);
    // Collected before the sweep, so the same pieces can be checked whatever happens to the
    // version's parent.
    const std::vector<bd::SceneObject*> pieces = version->sceneObject().children();
    game.frames(30);
    // The platform goes back to the pool with the pieces out: the version is free at once.
    game.pool->deactivateUselessObjects(-20.0f);
    ASSERT_FALSE(platform->sceneObject().activeInHierarchy());
    EXPECT_FALSE(version->inUse());
    for (bd::SceneObject* piece : pieces) {
        EXPECT_FALSE(piece->activeSelf());
        EXPECT_EQ(piece->transform().localPosition(), glm::vec3(0.0f)) << "at rest";
        EXPECT_EQ(piece->transform().localRotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }

    // With the 30 frames above and the frame inside smash, the second break falls 30 + 59 + 1 = 90
    // frames after the first.
    game.frames(59);
    ASSERT_EQ(smash(game, sameCutBox(6)), version);
    // One step of one blast from rest, as for a version never used: nothing left of the
    // first flight's speed.
    for (bd::Rigidbody* body : version->rigidBodies) {
        // Gravity alone acts on y, 9.81 / 60 = 0.16 downward, and the blast on z, 1100 * 2/3 / 60
        // = 12.2. Speed left from the first flight would show as a difference on one of the axes.
        EXPECT_NEAR(body->velocity().x, 0.0f, 1e-4f);
        EXPECT_NEAR(body->velocity().y, -9.81f / 60.0f, 1e-4f);
        EXPECT_NEAR(body->velocity().z, 1100.0f * (2.0f / 3.0f) / 60.0f, 1e-3f);
    }
    // The first flight's put-back falls due 3 s after the first break, 90 frames ago.
    game.frames(framesPerFlight - 90 + 5);
    // Now 95 frames after the second break and 185 after the first: past the old put-back at 180,
    // well short of the new one.
    EXPECT_EQ(activeCount(*version), 4) << "still flying for the second box";
    EXPECT_TRUE(version->inUse());
    // 95 + 90 = 185 frames after the second break, so its own put-back is due by now.
    game.frames(90);
    EXPECT_EQ(activeCount(*version), 0) << "3 s after the second break";
    EXPECT_FALSE(version->inUse());
}

TEST_F(brokenBoxPoolTest, PiecesWearTheColourOfTheBoxThatBrokeLast) {
    const auto palette = scenes::boxInnerSideMaterials();
    brokenBoxScript* version = smash(game, *box);  // colour 3
    ASSERT_NE(version, nullptr);
    for (brokenBoxPartScript* piece : version->brokenBoxPartScripts) {
        EXPECT_EQ(piece->meshRenderer->sharedMaterials()[0], palette[3]);
        // The link to the platform is renewed along with the colour, since a reused version may
        // have served another platform before.
        EXPECT_EQ(piece->boxPlatformScriptRef, platform);
    }
    game.frames(framesPerFlight + 1);
    ASSERT_EQ(smash(game, sameCutBox(6)), version);
    for (brokenBoxPartScript* piece : version->brokenBoxPartScripts)
        EXPECT_EQ(piece->meshRenderer->sharedMaterials()[0], palette[6]);
    // The version must be free again, or the next break would make a second one.
    game.frames(framesPerFlight + 1);

    // A box that was never coloured gives the pieces their own look, not the last box's colour.
    bd::SceneObject& plain = game.world.instantiate(scenes::dayBoxPlatformTemplate());
    // Instantiated straight from the template and not through placePlatform, so boxPlatformCreated
    // has not run for it.
    plain.transform().setPosition({0.0f, -50.0f, 0.0f});
    plain.setActive(true);
    myBoxScript& uncoloured = *plain.getComponent<boxPlatformScript>()->myBoxScripts[0];
    uncoloured.brokenBoxScripts.fill(drawnKind(game, *box));
    ASSERT_EQ(smash(game, uncoloured), version);
    // In their own look the pieces have the same material in both slots, so equality shows that
    // colour 6 is gone.
    for (brokenBoxPartScript* piece : version->brokenBoxPartScripts)
        EXPECT_EQ(piece->meshRenderer->sharedMaterials()[0], piece->meshRenderer->sharedMaterials()[1]);
}

TEST(brokenBoxPoolWarmUpTest, CopiesAreMadeAheadAFewAFrameOncePlayHasBegun) {
    auto kinds = BoxWorld::onDemandKinds();
    // A kind is also the index of its entry in the kinds vector, as the next lines use it.
    const brokenBoxKind early = scenes::shatteredKind(false, true, 0);
    const brokenBoxKind ahead = scenes::shatteredKind(true, true, 2);
    kinds[early].madeAtStart = 2;
    kinds[ahead].madeAhead = 7;
    BoxWorld game(BoxWorld::defaultItems(), kinds);
    game.shattered->madePerFrame = 3;
    // Already there before the first frame: these are made while the world is being built, so
    // madePerFrame, set just above, has no part in it.
    EXPECT_EQ(game.shattered->madeCount(early), 2u) << "made with the scene";
    game.frames(10);
    EXPECT_EQ(game.shattered->madeCount(ahead), 0u) << "nothing before the first break";

    myBoxScript& box = *game.placePlatform(0.0f).myBoxScripts[0];
    game.shattered->handOut(early, box.sceneObject())->explodePieces({});
    EXPECT_EQ(game.shattered->madeCount(early), 2u) << "a free one was there";
    // The first hand-out only sets the making ahead in motion; the copies follow in later frames.
    EXPECT_EQ(game.shattered->madeCount(ahead), 0u);
    // Seven copies at three a frame: 3, 6, then the one left over, then none.
    for (std::size_t expected : {3u, 6u, 7u, 7u}) {
        game.frame();
        EXPECT_EQ(game.shattered->madeCount(ahead), expected);
        EXPECT_EQ(game.shattered->freeCount(ahead), expected);
    }
    EXPECT_FALSE(game.shattered->enabled()) << "done: it costs no frame any more";
}

TEST(endOfLevelVersionTest, ThreePiecesFlyAndTheVersionIsFreeWhenNoCameraSeesThem) {
    BoxWorld game;
    bd::SceneObject& eye = game.world.createObject("camera");
    eye.transform().setPosition({0.0f, 0.0f, -30.0f});
    eye.addComponent<bd::Camera>();
    game.frame();
    bd::SceneObject& tile = game.world.instantiate(scenes::dayEndOfLevelBoxTemplate());
    tile.setActive(true);
    myBoxScriptEOL& box = *tile.getComponent<myBoxScriptEOL>();
    box.changeInnerSideColors(8);
    // The tile's centre lies at (1, -0.5, 1) from its origin, so the sphere is placed there and
    // not at the tile's position.
    bd::SceneObject& sphere = game.probe(22, tile.transform().position() + glm::vec3(1.0f, -0.5f, 1.0f), 0.5f);
    game.frame();
    sphere.setActive(false);
    brokenBoxScript* version = nullptr;
    // Keeps the result for the last child, so it relies on the version having been added after the
    // tile's other children.
    for (bd::SceneObject* child : tile.children()) version = child->getComponent<brokenBoxScript>();
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->transform().localPosition(), glm::vec3(1.0f, -0.5f, 1.0f)) << "at the tile's centre";
    EXPECT_EQ(activeCount(*version), 3);
    for (bd::SceneObject* piece : version->sceneObject().children())
        EXPECT_EQ(piece->getComponent<bd::MeshRenderer>()->sharedMaterials()[0], scenes::boxInnerSideMaterials()[8]);
    // There is no time limit to wait for here: the version stays in use as long as a camera sees
    // its pieces.
    game.frames(5);
    EXPECT_TRUE(version->inUse());
    eye.transform().setPosition({0.0f, 0.0f, 500.0f});  // looking away from them now
    // One frame is enough, because visibility is updated within each frame.
    game.frame();
    EXPECT_EQ(activeCount(*version), 0);
    EXPECT_FALSE(version->inUse());
}

// A scene unload takes the pool and its versions in one go, in whatever order.
TEST(brokenBoxPoolLifetimeTest, ThePoolAndItsVersionsGoInEitherOrder) {
    for (bool poolFirst : {true, false}) {
        BoxWorld game;
        game.frame();
        myBoxScript& box = *game.placePlatform(0.0f).myBoxScripts[0];
        // Two kinds, so two versions hang under the box when the worlds are torn down.
        brokenBoxScript* version = game.shattered->handOut(box.brokenBoxScripts[0], box.sceneObject());
        version->explodePieces({});
        brokenBoxScript* spare = game.shattered->handOut(box.brokenBoxScripts[1], box.sceneObject());
        spare->explodePieces({});
        game.frames(framesPerFlight + 1);  // the spare is free, switched off
        if (poolFirst) {
            game.world.destroy(game.shattered->sceneObject());
            // Destroys are carried out at the end of a frame. This one completes the first before
            // the second is asked for; without it both would go together and the order would not
            // be tested.
            game.frame();
            game.world.destroy(box.sceneObject());
        } else {
            game.world.destroy(box.sceneObject());
            game.frame();
            game.world.destroy(game.shattered->sceneObject());
        }
        game.frames(2);
        // The static pointer must be cleared with the pool, since the next round builds a new pool
        // in the same process.
        EXPECT_EQ(brokenBoxPool::SharedInstance, nullptr);
    }
}

}  // namespace
