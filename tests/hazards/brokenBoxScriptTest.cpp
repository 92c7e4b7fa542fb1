#include "hazards/brokenBoxScript.h"

#include <gtest/gtest.h>

#include <vector>

#include "hazards/boxWorld.h"
#include "hazards/brokenBoxPartScript.h"
#include "hazards/brokenEOLBoxPartScript.h"
#include "hazards/myBoxScript.h"
#include "hazards/myBoxScriptEOL.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"

namespace {

using boxtest::BoxWorld;

// The order of the children is what ties a piece to its entry in `whole` and `authored`, so index
// k means the same piece throughout a test.
std::vector<bd::SceneObject*> piecesOf(const brokenBoxScript& version) { return version.sceneObject().children(); }

int activeCount(const brokenBoxScript& version) {
    int n = 0;
    for (bd::SceneObject* piece : piecesOf(version)) n += piece->activeSelf() ? 1 : 0;
    return n;
}

// The version of cut `cut` a box's break takes from the pool.
brokenBoxScript& versionFor(BoxWorld& game, bd::SceneObject& box, brokenBoxKind kind) {
    brokenBoxScript* version = game.shattered->handOut(kind, box);
    EXPECT_NE(version, nullptr);
    return *version;
}

class platformPiecesTest : public ::testing::Test {
protected:
    // Takes a cut from the box's own list but does not explode it: each test starts the flight
    // when it has read what it needs.
    void SetUp() override {
        game.frame();
        box = game.placePlatform(-10.0f).myBoxScripts[3];
        version = &versionFor(game, box->sceneObject(), box->brokenBoxScripts[2]);
    }

    BoxWorld game;
    myBoxScript* box = nullptr;
    brokenBoxScript* version = nullptr;
};

TEST(platformBlastTest, TheBlastComesFromBehindTheVersionWhereverTheBoxWasHit) {
    // Measured by what one physics step makes of it: from one unit toward -z, with radius 3
    // and force 1100, a piece of mass 1 at the version's origin gains 1100 * 2/3 over 1/60 s.
    for (const glm::vec3 offset : {glm::vec3(-3.0f, 0.5f, 0.0f), glm::vec3(3.0f, -0.5f, 2.0f)}) {
        // A new world for each offset, so both blasts act on pieces at rest and can be held to the
        // same numbers.
        BoxWorld fresh;
        fresh.frame();
        myBoxScript& box = *fresh.placePlatform(-10.0f).myBoxScripts[3];
        brokenBoxScript& v = versionFor(fresh, box.sceneObject(), box.brokenBoxScripts[2]);
        EXPECT_EQ(v.transform().position(), box.transform().position()) << "the version stands where the box does";
        // The two offsets lie on opposite sides of the box, yet the expected velocity is the same:
        // the point passed in does not steer the blast.
        v.explodePieces(v.transform().position() + offset);
        fresh.frame();
        for (bd::Rigidbody* body : v.rigidBodies) {
            const glm::vec3 velocity = body->velocity();
            EXPECT_NEAR(velocity.x, 0.0f, 1e-4f);
            EXPECT_NEAR(velocity.y, -9.81f / 60.0f, 1e-4f);
            // Falloff is linear: one unit out of a radius of 3 leaves 1 - 1/3 = 2/3 of the force,
            // giving 1100 * 2/3 / 60 = 12.2 along +z.
            EXPECT_NEAR(velocity.z, 1100.0f * (2.0f / 3.0f) / 60.0f, 1e-3f);
        }
    }
}

TEST_F(platformPiecesTest, FourPiecesFlyForThreeSecondsThenRestAtTheOrigin) {
    version->explodePieces(box->transform().position());
    EXPECT_EQ(activeCount(*version), 4);
    // One frame short of 3 s, so a put-back that came early would be caught.
    game.frames(179);
    EXPECT_EQ(activeCount(*version), 4);
    EXPECT_GT(glm::length(piecesOf(*version)[0]->transform().localPosition()), 1.0f) << "it flew";
    // 179 + 2 = 181 frames, just past the end of the flight.
    game.frames(2);
    EXPECT_EQ(activeCount(*version), 0);
    for (bd::SceneObject* piece : piecesOf(*version)) {
        // Compared exactly, since the rest pose is set and not reached by simulation.
        EXPECT_EQ(piece->transform().localPosition(), glm::vec3(0.0f));
        EXPECT_EQ(piece->transform().localRotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    EXPECT_FALSE(version->inUse()) << "all four back: the version is free again";
    // And again: the next break of that cut takes the same version, whose second flight
    // starts from the same rest pose.
    EXPECT_EQ(&versionFor(game, box->sceneObject(), box->brokenBoxScripts[2]), version);
    version->explodePieces(box->transform().position());
    EXPECT_EQ(activeCount(*version), 4);
    game.frames(181);
    for (bd::SceneObject* piece : piecesOf(*version)) EXPECT_EQ(piece->transform().localPosition(), glm::vec3(0.0f));
}

// Seen whole for their flight: shrinking, if at all, only in its last moment.
TEST_F(platformPiecesTest, PiecesFlyAtFullSizeUntilTheLastMomentOfTheirFlight) {
    // Whole meshes are copied before the flight, because the shrinking shows in the mesh a
    // renderer holds.
    std::vector<bd::Mesh> whole;
    for (bd::SceneObject* piece : piecesOf(*version)) whole.push_back(piece->getComponent<bd::MeshRenderer>()->mesh());
    version->explodePieces(box->transform().position());
    // 160 / 60 = 2.67 s, with a third of a second of flight left.
    game.frames(160);
    for (std::size_t k = 0; k < whole.size(); ++k) {
        const bd::Mesh& shown = piecesOf(*version)[k]->getComponent<bd::MeshRenderer>()->mesh();
        EXPECT_EQ(shown.size, whole[k].size) << "piece " << k << " at 2.67 s";
        EXPECT_EQ(shown.center, whole[k].center) << "piece " << k;
    }
    // 160 + 19 = 179, the last frame in which the pieces are surely still out.
    game.frames(19);
    EXPECT_EQ(activeCount(*version), 4) << "still flying, shrinking now";
    EXPECT_LT(piecesOf(*version)[0]->getComponent<bd::MeshRenderer>()->mesh().size.x, whole[0].size.x);
}

// A scene torn down mid-flight puts nothing back: the pieces go out with their versions, and
// the physics world is left holding none of them.
TEST_F(platformPiecesTest, ATeardownWithPiecesInFlightLeavesNoBodyBehind) {
    version->explodePieces(box->transform().position());
    game.frames(10);
    ASSERT_EQ(activeCount(*version), 4);
    ASSERT_GT(game.physics.bodyCount(), 0u);
    game.world.scenes().add("empty", [](bd::World&) {});
    game.world.loadScene("empty");
    game.world.carryOutPendingLoad();
    EXPECT_EQ(game.physics.bodyCount(), 0u);
    EXPECT_EQ(game.physics.colliderCount(), 0u);
}

class endOfLevelPiecesTest : public ::testing::Test {
protected:
    // The camera has to exist before the blast: these pieces go back when no camera sees them, and
    // without one they would have no view to stay in.
    void SetUp() override {
        eye = &game.world.createObject("camera");
        eye->transform().setPosition({0.0f, 0.0f, -30.0f});
        eye->addComponent<bd::Camera>();
        bd::SceneObject& box = game.world.instantiate(scenes::dayEndOfLevelBoxTemplate());
        box.setActive(true);
        version = &versionFor(game, box, box.getComponent<myBoxScriptEOL>()->brokenBoxScripts[4]);
        // Read before the blast. Unlike platform pieces these do not rest at the origin, so their
        // places must be remembered to compare with later.
        for (bd::SceneObject* piece : piecesOf(*version)) authored.push_back(piece->transform().localPosition());
    }

    BoxWorld game;
    bd::SceneObject* eye = nullptr;
    brokenBoxScript* version = nullptr;
    std::vector<glm::vec3> authored;
};

TEST_F(endOfLevelPiecesTest, ThreePiecesFlyForAsLongAsACameraSeesThem) {
    version->explodePiecesForEOL();
    EXPECT_EQ(activeCount(*version), 3);
    // A third of a second, short enough for the pieces to remain in front of the camera.
    game.frames(20);
    EXPECT_EQ(activeCount(*version), 3) << "seen all along";
    EXPECT_NE(piecesOf(*version)[0]->transform().localPosition(), authored[0]);
    EXPECT_EQ(version->rigidBodies[0]->solverIterations(), 1);
}

TEST_F(endOfLevelPiecesTest, APieceNoCameraSeesAnyMoreGoesBackToItsAuthoredPlace) {
    version->explodePiecesForEOL();
    game.frames(5);
    bd::SceneObject& piece = *piecesOf(*version)[1];
    // Only this piece is moved, which shows that pieces return one by one and not as a group.
    piece.transform().setPosition({0.0f, -1000.0f, 0.0f});  // fallen out of view
    game.frame();
    EXPECT_FALSE(piece.activeSelf());
    EXPECT_EQ(piece.transform().localPosition(), authored[1]);
    EXPECT_EQ(piece.transform().localRotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // The other two still fly, so the version as a whole is not yet back.
    EXPECT_EQ(activeCount(*version), 2);
}

// A handler that switches its renderer off must not make the next leaving renderer be skipped.
TEST_F(endOfLevelPiecesTest, PiecesThatLeaveTheViewTogetherAllGoBack) {
    version->explodePiecesForEOL();
    game.frames(5);
    eye->transform().setPosition({0.0f, 0.0f, 500.0f});  // looking away from them now
    game.frame();
    EXPECT_EQ(activeCount(*version), 0);
    // Checks the pieces by index, so one that was skipped is named in the failure.
    for (std::size_t k = 0; k < authored.size(); ++k)
        EXPECT_EQ(piecesOf(*version)[k]->transform().localPosition(), authored[k]) << "piece " << k;
    EXPECT_FALSE(version->inUse()) << "none seen any more: the version is free again";
}

TEST(endOfLevelBlastTest, EveryPieceIsPushedByARandomBlastFromJustBelowTheBox) {
    // Centre within (+-0.5, -0.1..-0.5, +-0.5) of the version, force 800..1000 and radius 5..7:
    // no piece is further than 1.9 from the centre, so each gains at least 800 * (1 - 1.9/5)
    // and at most 1000 over the step (mass 1), and every version's pieces fly apart.
    BoxWorld game;
    game.frame();
    bd::SceneObject& box = game.world.instantiate(scenes::dayEndOfLevelBoxTemplate());
    box.setActive(true);
    // Goes through each cut the tile can draw, with one new version per cut under the same tile.
    for (brokenBoxKind cut : box.getComponent<myBoxScriptEOL>()->brokenBoxScripts) {
        brokenBoxScript* version = &versionFor(game, box, cut);
        version->explodePiecesForEOL();
        game.frame();
        for (bd::Rigidbody* body : version->rigidBodies) {
            // Takes out the step's gravity and multiplies by 60, turning the speed gained in one
            // step back into the force on a mass of 1.
            const float gained = glm::length(body->velocity() - glm::vec3(0.0f, -9.81f / 60.0f, 0.0f)) * 60.0f;
            // The floor is 800 * (1 - 0.38) = 496: weakest force, smallest radius, farthest piece.
            // The 0.01 on the upper bound allows for rounding.
            EXPECT_GT(gained, 800.0f * (1.0f - 1.9f / 5.0f));
            EXPECT_LT(gained, 1000.0f + 1e-2f);
        }
        // Pieces 0 and 2 must differ clearly in velocity, which a single uniform push on the whole
        // version would not give.
        EXPECT_GT(glm::distance(version->rigidBodies[0]->velocity(), version->rigidBodies[2]->velocity()), 0.5f);
    }
}

}  // namespace
