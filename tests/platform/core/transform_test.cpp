/*
 * Checks that a transform's local and world values agree under parents, reparenting and direct
 * world writes, and that watchers hear of changes when they should. The tests start from one small
 * scene: a child under a turned and scaled parent, beside an unrelated root. Table-driven suites
 * hand the scene's objects to a row's function pointer, so the same change can be tried against
 * several promises. World values are cached once read, which is why many tests read, then change
 * something above, then read again. Near comparisons check the geometry; exact ones check that two
 * routes to a value give the same bits.
 */
#include "platform/core/transform.h"

#include <gtest/gtest.h>

#include <cstring>
#include <glm/gtc/quaternion.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/world.h"

namespace bd {
namespace {

// Right-handed: 90 degrees takes z to x and x to -z.
glm::quat aroundY(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }
// Right-handed: 90 degrees takes y to z and z to -y.
glm::quat aroundX(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(1, 0, 0)); }

// The tolerance is absolute and per component, which suits the small coordinates used here.
void expectNear(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}
// q and -q are the same rotation.
void expectSameRotation(const glm::quat& actual, const glm::quat& expected) {
    // For unit quaternions the dot product is the cosine of half the angle between them, and its
    // absolute value folds q and -q together. A tolerance of 1e-5 lets about half a degree
    // through, so tests that need more compare exactly.
    EXPECT_NEAR(std::abs(glm::dot(actual, expected)), 1.0f, 1e-5f);
}

// The shared scene. The child's uneven scale and its turn, under a parent that is itself turned
// and scaled, make a wrong order of scale, turn and move show in the numbers.
class CoreTransform : public ::testing::Test {
protected:
    void SetUp() override {
        // The history is static, so it is emptied here; an entry found later was then logged by
        // the running test.
        Log::clearHistory();
        // Parent at (1,2,3), turned 90 degrees about y (x goes to -z), scaled by 2.
        parent.transform().setLocalPosition({1, 2, 3});
        parent.transform().setLocalRotation(aroundY(90));
        parent.transform().setLocalScale(glm::vec3(2));
        child.transform().setLocalPosition({1, 0, 0});
        child.transform().setLocalRotation(aroundX(90));
        child.transform().setLocalScale({1, 3, 1});
    }

    // Declaration order matters: the references below are initialised from the world, and the
    // child needs the parent to exist. The world owns the objects, so the references last as long
    // as the fixture.
    World world;
    SceneObject& parent = world.createObject("parent");
    SceneObject& child = world.createObject("child", &parent);
    SceneObject& other = world.createObject("other");
};

TEST_F(CoreTransform, WorldValuesUnderARotatedScaledParent) {
    const Transform& t = child.transform();
    // The child's local (1,0,0) is scaled to (2,0,0), turned to (0,0,-2) and moved by (1,2,3),
    // giving (1,2,1).
    expectNear(t.position(), {1, 2, 1});
    expectSameRotation(t.rotation(), aroundY(90) * aroundX(90));
    // (1,3,1) times the parent's 2. The parent's scale is uniform, so the child's turn does not
    // mix the axes.
    expectNear(t.lossyScale(), {2, 6, 2});
    expectNear(t.transformPoint({0, 0, 0}), {1, 2, 1});
    expectNear(t.inverseTransformPoint(t.transformPoint({0.5f, -1, 2})), {0.5f, -1, 2});

    // Setting a world position has to go back through the parent to find the local one, which is
    // checked by hand below.
    child.transform().setPosition({5, 5, 5});
    expectNear(child.transform().position(), {5, 5, 5});
    // (5,5,5) - (1,2,3) = (4,3,2); undo the turn: (-2,3,4); undo the scale.
    expectNear(child.transform().localPosition(), {-1, 1.5f, 2});
    child.transform().setRotation(aroundX(30));
    expectSameRotation(child.transform().rotation(), aroundX(30));
    // world = parent * local, so local = inverse(parent) * world. Quaternion products do not
    // commute, so the inverse has to stand on the left.
    expectSameRotation(child.transform().localRotation(), glm::inverse(aroundY(90)) * aroundX(30));
}

// Pieces leave the view by their exact bounds: the world and local rotations must be, bit for
// bit, glm's normalized products, over many seeded turns of parent and child.
TEST_F(CoreTransform, RotationsAreExactlyTheNormalizedProducts) {
    // A fixed seed makes a failing index repeatable.
    Random random(7);
    // The four components are drawn freely, so the result is in general not of unit length. The
    // setters are given it as it is, and the normalizing has to happen inside the transform.
    auto anyTurn = [&] {
        return glm::quat(random.rangeFloat(-1, 1), random.rangeFloat(-1, 1), random.rangeFloat(-1, 1),
                         random.rangeFloat(-1, 1));
    };
    // Comparing bytes tells 0 from -0, which == on floats would call equal.
    auto same = [](const glm::quat& a, const glm::quat& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    for (int i = 0; i < 200; ++i) {
        parent.transform().setLocalRotation(anyTurn());
        const glm::quat toWorld = anyTurn();
        child.transform().setRotation(toWorld);
        const glm::quat parentTurn = parent.transform().rotation();
        // The same steps the transform must take, in the same order: the raw toWorld goes into the
        // product and the result is normalized once. Normalizing toWorld first could round
        // differently.
        const glm::quat local = glm::normalize(glm::inverse(parentTurn) * toWorld);
        ASSERT_TRUE(same(child.transform().localRotation(), local)) << i;
        // The world rotation is expected to be derived again from the stored local one, not handed
        // back as toWorld was written. The two can differ in the last bits.
        ASSERT_TRUE(same(child.transform().rotation(), glm::normalize(parentTurn * local))) << i;
    }
}

TEST_F(CoreTransform, WorldValuesFollowChangesAboveAfterBeingRead) {
    SceneObject& grandchild = world.createObject("grandchild", &child);
    grandchild.transform().setLocalPosition({0, 1, 0});
    // This is (7,2,1): the child's turn sends local y to z, the parent's sends z on to x, so the
    // grandchild sits 6 along x from the child's (1,2,1).
    const glm::vec3 before = grandchild.transform().position();  // every level is cached now

    parent.transform().setLocalPosition({11, 2, 3});
    // The parent went from x = 1 to x = 11. A stale value two levels down would still give the old
    // position.
    expectNear(grandchild.transform().position(), before + glm::vec3(10, 0, 0));
    // glm's constructor takes w first, so this is the identity.
    child.transform().setLocalRotation(glm::quat(1, 0, 0, 0));
    // The child's local y (scaled 3, then 2 by the parent) now points up: 1 * 3 * 2.
    expectNear(grandchild.transform().position(), child.transform().position() + glm::vec3(0, 6, 0));
}

// One move of the child from a starting parent to a new one; the names are those given to the
// objects in the fixture.
struct ReparentCase {
    const char* name;
    const char* from;  // "parent", "other" or "" for a root
    const char* to;
};

class CoreTransformReparent : public CoreTransform, public ::testing::WithParamInterface<ReparentCase> {
protected:
    // An empty name gives null, which setParent takes as "make it a root".
    SceneObject* byName(const std::string& name) { return name.empty() ? nullptr : world.find(name); }
};

TEST_P(CoreTransformReparent, KeepsWorldPositionAndRotation) {
    const ReparentCase& c = GetParam();
    // The new parent is moved, turned and unevenly scaled, so keeping the world pose takes a real
    // change of the local values.
    other.transform().setLocalPosition({-4, 0, 7});
    other.transform().setLocalRotation(aroundX(-45));
    other.transform().setLocalScale({0.5f, 1, 4});
    // Brings the child to the case's starting point. The pose to keep is read after this step, so
    // the step itself is not what is being judged.
    child.setParent(byName(c.from));
    const glm::vec3 position = child.transform().position();
    const glm::quat rotation = child.transform().rotation();

    child.setParent(byName(c.to));
    EXPECT_EQ(child.parent(), byName(c.to));
    // Scale is not compared: under the uneven (0.5,1,4) a turned child could need a shear, which
    // three scale factors cannot hold.
    expectNear(child.transform().position(), position);
    expectSameRotation(child.transform().rotation(), rotation);
}

// The last argument turns the case's name into the test's suffix. GoogleTest wants these suffixes
// unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Core, CoreTransformReparent,
                         ::testing::Values(ReparentCase{"parentToOther", "parent", "other"},
                                           ReparentCase{"rootToParent", "", "parent"},
                                           ReparentCase{"parentToRoot", "parent", ""}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(CoreTransform, RefusesToParentUnderItselfOrItsOwnChild) {
    SceneObject& grandchild = world.createObject("grandchild", &child);
    const glm::vec3 position = parent.transform().position();

    // This would close a loop: parent, child, grandchild and back to parent. Walking up or down
    // the tree would then never end.
    parent.setParent(&grandchild);
    // An assertion that stops the test, since back() on an empty history is undefined.
    ASSERT_FALSE(Log::history().empty());
    EXPECT_TRUE(Log::history().back().error);
    parent.setParent(&parent);
    // Both refusals must leave the tree as it was, so the links are checked from top to bottom,
    // along with the parent's pose.
    EXPECT_EQ(parent.parent(), nullptr);
    EXPECT_EQ(grandchild.parent(), &child);
    EXPECT_EQ(child.parent(), &parent);
    EXPECT_TRUE(parent.transform().isAncestorOf(grandchild.transform()));
    expectNear(parent.transform().position(), position);
}

// --- watchers

struct MoveLog final : TransformWatcher {
    // Ids in the order they were told, repeats included, so a test can check both order and count.
    std::vector<std::uint32_t> moved;
    // The id is the number given to addWatcher, which lets one log serve several transforms.
    void transformMoved(std::uint32_t id) override { moved.push_back(id); }
};

// A change to make to the scene. The plain function pointer takes lambdas without captures, so a
// row can reach the scene through its arguments alone.
struct WatchCase {
    const char* name;
    void (*change)(SceneObject& parent, SceneObject& child, SceneObject& other);
};
// GoogleTest finds this by argument-dependent lookup and prints the name instead of the struct's
// raw bytes.
void PrintTo(const WatchCase& c, std::ostream* os) { *os << c.name; }

class CoreTransformWatch : public CoreTransform, public ::testing::WithParamInterface<WatchCase> {};

TEST_P(CoreTransformWatch, AChangeAboveOrAtTheWatchedTransformTellsItOnce) {
    SceneObject& grandchild = world.createObject("grandchild", &child);
    MoveLog log;
    // The grandchild's world values have not been read explicitly here, yet the first change must
    // be told.
    grandchild.transform().addWatcher(log, 7);
    GetParam().change(parent, child, other);
    EXPECT_EQ(log.moved, std::vector<std::uint32_t>{7});
    // Not read since: a second change is the same news.
    parent.transform().setLocalPosition({9, 9, 9});
    // In the childReparented case the parent is no longer above the grandchild at all, so the
    // count stays at 1 for that reason too.
    EXPECT_EQ(log.moved.size(), 1u);
    // Read again: the next change is told again.
    (void)grandchild.transform().position();
    // The child is still directly above the grandchild in all four cases, so this change reaches
    // it even after the reparenting.
    child.transform().setLocalScale(glm::vec3(4));
    EXPECT_EQ(log.moved.size(), 2u);
}

// Shared by the watcher suite and the inverse suite. Each row alters the grandchild's world
// values; the reparenting passes false to keep the local pose, so the world pose is what changes.
const auto changesAbove = ::testing::Values(
    WatchCase{"parentMoves",
              [](SceneObject& p, SceneObject&, SceneObject&) {
                  p.transform().setLocalPosition({0, 5, 0});
              }},
    WatchCase{"childTurns",
              [](SceneObject&, SceneObject& c, SceneObject&) { c.transform().setLocalRotation(aroundX(10)); }},
    WatchCase{"parentScales",
              [](SceneObject& p, SceneObject&, SceneObject&) {
                  // Uneven on purpose: with the turned child below, the world matrix gets a shear,
                  // so its inverse cannot be pieced together from a turn and three scales.
                  p.transform().setLocalScale({1, 2, 3});
              }},
    WatchCase{"childReparented", [](SceneObject&, SceneObject& c, SceneObject& o) { c.setParent(&o, false); }});
// A generic lambda, so it can name the cases of any suite whose parameter has a name field.
const auto caseName = [](const auto& param) { return std::string(param.param.name); };

INSTANTIATE_TEST_SUITE_P(Core, CoreTransformWatch, changesAbove, caseName);

// The kept inverses must be exactly what inverting the world matrix and rotation gives now:
// the physics places bodies through them, and a stale or differently computed one would move
// them.
class CoreTransformInverse : public CoreTransformWatch {};

TEST_P(CoreTransformInverse, AreExactlyTheInversesOfTheWorldValuesAsTheyAreNow) {
    SceneObject& grandchild = world.createObject("grandchild", &child);
    grandchild.transform().setLocalPosition({0.3f, -2, 7});
    // Reads the inverses first so that they are already kept when the change comes; without this
    // the check below could not catch a stale one.
    for (Transform* t : {&child.transform(), &grandchild.transform()}) {
        (void)t->worldToLocal();
        (void)t->inverseRotation();
    }
    GetParam().change(parent, child, other);
    for (const Transform* t : {&child.transform(), &grandchild.transform()}) {
        EXPECT_EQ(t->worldToLocal(), glm::inverse(t->localToWorld()));
        EXPECT_EQ(t->inverseRotation(), glm::inverse(t->rotation()));
    }
    const glm::vec3 target{4.1f, -0.7f, 2.9f};
    // Taken straight from glm and not from worldToLocal, so the expected value does not depend on
    // the kept inverse.
    const glm::mat4 inverseOfChild = glm::inverse(child.transform().localToWorld());
    grandchild.transform().setPosition(target);
    EXPECT_EQ(grandchild.transform().localPosition(), glm::vec3(inverseOfChild * glm::vec4(target, 1.0f)));
    // Placing by world position and converting a point must go through the same inverse, down to
    // the last bit.
    EXPECT_EQ(child.transform().inverseTransformPoint(target), grandchild.transform().localPosition());
    const glm::quat turn = aroundX(25) * aroundY(-40);
    const glm::quat expected = glm::normalize(glm::inverse(child.transform().rotation()) * turn);
    grandchild.transform().setRotation(turn);
    EXPECT_EQ(grandchild.transform().localRotation(), expected);
}

INSTANTIATE_TEST_SUITE_P(Core, CoreTransformInverse, changesAbove, caseName);

TEST_F(CoreTransform, AWatcherIsToldNothingOfSiblingsOrAfterItIsRemoved) {
    MoveLog log;
    child.transform().addWatcher(log, 1);
    // The same watcher may be registered twice on one transform; the id tells the two apart, and
    // removal below takes both the watcher and the id.
    child.transform().addWatcher(log, 2);
    other.transform().setLocalPosition({3, 0, 0});
    EXPECT_TRUE(log.moved.empty());
    child.transform().removeWatcher(log, 1);
    std::vector<std::uint32_t> watchedAs;
    child.transform().forEachWatch(log, [&](std::uint32_t id) { watchedAs.push_back(id); });
    EXPECT_EQ(watchedAs, std::vector<std::uint32_t>{2});
    // With id 1 removed, a change above reaches the log once, as 2.
    parent.transform().setLocalPosition({0, 0, 1});
    EXPECT_EQ(log.moved, std::vector<std::uint32_t>{2});
}

// A copy of the pose kept elsewhere (a collider's placed shape, a lookout's view of it) is
// looked at again when the count moves: a new listener or child moves it, a read does not.
TEST_F(CoreTransform, TheChangeCountGoesUpWithAWatcherOrAChildAddedAndNotWithARead) {
    // One action on a watched transform, and whether its change count must differ afterwards.
    struct Case {
        const char* name;
        void (*act)(World& world, SceneObject& watched, SceneObject& other, MoveLog& log);
        bool counts;
    };
    const Case cases[] = {
        {"read", [](World&, SceneObject& w, SceneObject&, MoveLog&) { (void)w.transform().worldToLocal(); }, false},
        {"watcherAdded", [](World&, SceneObject& w, SceneObject&, MoveLog& log) { w.transform().addWatcher(log, 7); },
         true},
        {"childMadeBelow", [](World& scene, SceneObject& w, SceneObject&, MoveLog&) { scene.createObject("c", &w); },
         true},
        {"childMovedBelow", [](World&, SceneObject& w, SceneObject& o, MoveLog&) { o.setParent(&w, true); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh objects for each case, so watchers and children from an earlier row do not carry
        // over.
        SceneObject& watched = world.createObject("watched", &parent);
        SceneObject& moved = world.createObject("moved");
        MoveLog log;
        (void)watched.transform().localToWorld();
        // Taken after the world matrix has been read, so working that matrix out is not counted
        // against the action.
        const std::uint32_t before = watched.transform().changes();
        c.act(world, watched, moved, log);
        // Only a difference is asked for, not a step of one: a holder of a copy compares for
        // equality.
        EXPECT_EQ(watched.transform().changes() != before, c.counts);
        EXPECT_FALSE(watched.transform().worldStale());
        // The log ends with this round while the watched object lives on in the world, so the
        // registration must go first. In the rows that added none there is nothing to remove.
        watched.transform().removeWatcher(log, 7);
    }
}

// --- a local pose written at once

// Whatever the transform held before (its own local values, or a world pose whose local values
// are still to be worked out), both halves at once leave it as the two calls one by one do, to
// the bit, and tell its watcher once.
TEST_F(CoreTransform, ALocalPoseWrittenAtOnceIsItsTwoHalvesWrittenOneByOne) {
    // The state a transform is put in before its local pose is overwritten.
    struct Case {
        const char* name;
        void (*before)(Transform& t);
    };
    const Case cases[] = {
        {"localValues",
         [](Transform& t) {
             t.setLocalPosition({0.5f, 1, 2});
         }},
        {"aWorldPose",
         [](Transform& t) {
             // Written in world terms, so any local values not yet worked out must not resurface
             // over the pose written later.
             t.setWorldPose({4.1f, -0.7f, 2.9f}, aroundX(25) * aroundY(-40));
         }},
    };
    const glm::vec3 p{-1.25f, 0.5f, 3.0f};
    const glm::quat r = aroundY(30) * aroundX(-10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& atOnce = world.createObject("atOnce", &parent);
        SceneObject& oneByOne = world.createObject("oneByOne", &parent);
        // Both objects get identical preparation, and the world matrix is read so that the next
        // write is news to a watcher.
        for (SceneObject* o : {&atOnce, &oneByOne}) {
            o->transform().setLocalScale({1, 3, 1});
            c.before(o->transform());
            (void)o->transform().localToWorld();
        }
        MoveLog log;
        // Added after the preparation, so the log holds what setLocalPose alone tells.
        atOnce.transform().addWatcher(log, 1);
        const std::uint32_t changes = atOnce.transform().changes();
        atOnce.transform().setLocalPose(p, r);
        oneByOne.transform().setLocalPosition(p);
        oneByOne.transform().setLocalRotation(r);
        // One entry, though two halves changed.
        EXPECT_EQ(log.moved, std::vector<std::uint32_t>{1});
        EXPECT_NE(atOnce.transform().changes(), changes);
        EXPECT_EQ(atOnce.transform().localPosition(), oneByOne.transform().localPosition());
        EXPECT_EQ(atOnce.transform().localRotation(), oneByOne.transform().localRotation());
        EXPECT_EQ(atOnce.transform().localToWorld(), oneByOne.transform().localToWorld());
        EXPECT_EQ(atOnce.transform().rotation(), oneByOne.transform().rotation());
        atOnce.transform().removeWatcher(log, 1);
    }
}

// --- a world pose written at once

void expectNear(const glm::mat4& actual, const glm::mat4& expected) {
    // glm indexes by column first, so column 3 holds the translation.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(actual[c][r], expected[c][r], 1e-4f) << "column " << c << " row " << r;
}

// Something done after a world pose was written; it is run on the posed object and again on its
// twin.
struct AfterPoseCase {
    const char* name;
    void (*then)(SceneObject& parent, SceneObject& posed, SceneObject& other);
};
void PrintTo(const AfterPoseCase& c, std::ostream* os) { *os << c.name; }

class CoreTransformPose : public CoreTransform, public ::testing::WithParamInterface<AfterPoseCase> {};

// Whatever follows, a transform given its world pose at once behaves as one given it through
// setPosition and setRotation.
TEST_P(CoreTransformPose, BehavesAsThePositionAndRotationWrittenOneByOne) {
    SceneObject& twin = world.createObject("twin", &parent);
    // The same local scale as the child has, so the two differ only in how their pose is written.
    twin.transform().setLocalScale({1, 3, 1});
    const glm::vec3 p{4.1f, -0.7f, 2.9f};
    const glm::quat r = aroundX(25) * aroundY(-40);
    child.transform().setWorldPose(p, r);
    twin.transform().setPosition(p);
    twin.transform().setRotation(r);
    // The pose itself is kept as written.
    EXPECT_EQ(child.transform().position(), p);
    // Exact, unlike setRotation, whose result is read back as a normalized product with the
    // parent's turn.
    EXPECT_EQ(child.transform().rotation(), r);
    // Its matrix is the turn's, scaled: exactly the entries of glm's conversion.
    const glm::mat3 turn = glm::mat3_cast(r);
    // This is (2,6,2). Under a uniformly scaled parent there is no shear, so the turn's columns
    // times these factors are the whole matrix.
    const glm::vec3 scale = child.transform().lossyScale();
    const glm::mat4 expected(glm::vec4(turn[0] * scale.x, 0), glm::vec4(turn[1] * scale.y, 0),
                             glm::vec4(turn[2] * scale.z, 0), glm::vec4(p, 1));
    EXPECT_EQ(child.transform().localToWorld(), expected);
    GetParam().then(parent, child, other);
    // For the rows that change the parent this repeats the same absolute values, so the second run
    // leaves the parent where the first put it.
    GetParam().then(parent, twin, other);
    // Near and not exact: the two matrices are reached by different arithmetic.
    expectNear(child.transform().localToWorld(), twin.transform().localToWorld());
    expectNear(child.transform().localPosition(), twin.transform().localPosition());
    expectSameRotation(child.transform().localRotation(), twin.transform().localRotation());
    expectNear(child.transform().lossyScale(), twin.transform().lossyScale());
}

INSTANTIATE_TEST_SUITE_P(
    Core, CoreTransformPose,
    ::testing::Values(AfterPoseCase{"nothing", [](SceneObject&, SceneObject&, SceneObject&) {}},
                      AfterPoseCase{"parentMoves",
                                    [](SceneObject& p, SceneObject&, SceneObject&) {
                                        // The child must be carried along, so its local pose has
                                        // to be the one under the parent as it was before the
                                        // move. Worked out afterwards, it would hold the child
                                        // still.
                                        p.transform().setLocalPosition({0, 5, 0});
                                    }},
                      AfterPoseCase{"parentTurnsAndScales",
                                    [](SceneObject& p, SceneObject&, SceneObject&) {
                                        p.transform().setLocalRotation(aroundX(30));
                                        p.transform().setLocalScale({1, 2, 3});
                                    }},
                      AfterPoseCase{"posedOnePlacedLocally",
                                    [](SceneObject&, SceneObject& c, SceneObject&) {
                                        // Replaces the position alone; the local rotation still
                                        // has to come out of the world pose.
                                        c.transform().setLocalPosition({0, 1, 0});
                                    }},
                      AfterPoseCase{"posedOneScaled", [](SceneObject&, SceneObject& c,
                                                         SceneObject&) { c.transform().setLocalScale(glm::vec3(5)); }},
                      AfterPoseCase{"reparentedKeepingLocal",
                                    [](SceneObject&, SceneObject& c, SceneObject& o) { c.setParent(&o, false); }},
                      AfterPoseCase{"reparentedKeepingWorld",
                                    [](SceneObject&, SceneObject& c, SceneObject& o) { c.setParent(&o, true); }}),
    caseName);

TEST_F(CoreTransform, AWorldPoseTellsWatchersAndCarriesTheChildren) {
    SceneObject& grandchild = world.createObject("grandchild", &child);
    grandchild.transform().setLocalPosition({0, 1, 0});
    MoveLog log;
    child.transform().addWatcher(log, 1);
    grandchild.transform().addWatcher(log, 2);
    const glm::quat r = aroundY(90);
    child.transform().setWorldPose({10, 0, 0}, r);
    // The upper transform is told before the one below it. The extra parentheses keep the macro
    // from splitting the list at its commas.
    EXPECT_EQ(log.moved, (std::vector<std::uint32_t>{1, 2}));
    // The child's own scale, (1,3,1) under 2, stretches what hangs below it: the slow way.
    expectNear(grandchild.transform().position(), glm::vec3(10, 6, 0));
    // The grandchild has been read since the first write, so this one is news again for both.
    child.transform().setWorldPose({0, 0, 0}, r);
    EXPECT_EQ(log.moved, (std::vector<std::uint32_t>{1, 2, 1, 2}));
    expectNear(grandchild.transform().position(), glm::vec3(0, 6, 0));
}

TEST_F(CoreTransform, AWorldPoseWrittenAgainAfterAScaleChangeScalesTheNewWay) {
    const glm::quat r = aroundX(25);
    child.transform().setWorldPose({1, 1, 1}, r);
    child.transform().setLocalScale(glm::vec3(5));
    child.transform().setWorldPose({2, 2, 2}, r);
    const glm::mat3 turn = glm::mat3_cast(r);
    // The local 5 times the parent's 2. Factors kept from the first pose would still say (2,6,2).
    EXPECT_EQ(child.transform().lossyScale(), glm::vec3(10));
    EXPECT_EQ(child.transform().localToWorld(), glm::mat4(glm::vec4(turn[0] * 10.0f, 0), glm::vec4(turn[1] * 10.0f, 0),
                                                          glm::vec4(turn[2] * 10.0f, 0), glm::vec4(2, 2, 2, 1)));
}

TEST_F(CoreTransform, AWorldPoseUnderAnUnevenlyScaledParentKeepsItsShear) {
    // The child scales (1,3,1) and is turned: below it, world matrices shear.
    SceneObject& grandchild = world.createObject("grandchild", &child);
    SceneObject& twin = world.createObject("twin", &child);
    const glm::vec3 p{1, 2, 3};
    const glm::quat r = aroundX(40) * aroundY(15);
    grandchild.transform().setWorldPose(p, r);
    twin.transform().setPosition(p);
    twin.transform().setRotation(r);
    // A matrix built from a turn and three scales has perpendicular columns and cannot hold this
    // shear, so the pose must be composed through the child's matrix, just as the twin's is.
    EXPECT_EQ(grandchild.transform().localToWorld(), twin.transform().localToWorld());
}

}  // namespace
}  // namespace bd
