/*
 * Checks that the pool hands out the earliest free copy of a layer, grows only through an entry
 * that allows it, and retires copies by height. Free means not active in the hierarchy, so the
 * tests change a copy's own flag, its parent and its parent's flag, then ask the pool again. Fixed
 * scenarios cover creation, exhaustion, parenting, sweeps and destruction. The last test mixes
 * these changes at random, except destruction, and compares each request with a plain walk over
 * the pooled copies.
 */
#include "pool/ObjectPooler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/core/world.h"

namespace {

using bd::SceneObject;
using bd::World;

// A copy is a root with one child, like the game's pieces; the root is named after its template.
bd::ObjectTemplate pieceTemplate(const std::string& name, int layer) {
    // The name is captured by value because the pool runs this lambda after pieceTemplate has
    // returned, when a captured reference could dangle.
    return {name, layer, [name](World& world) -> SceneObject& {
                SceneObject& root = world.createObject(name);
                world.createObject(name + ".piece", &root);
                return root;
            }};
}

ObjectPoolItem item(const std::string& name, int layer, int amount, bool shouldExpand) {
    return {amount, pieceTemplate(name, layer), shouldExpand};
}

// What a request must give: the first copy in creation order of that layer that is not
// active in the hierarchy.
SceneObject* linearWalk(const ObjectPooler& pool, int layer) {
    // Tests activeInHierarchy, not activeSelf, so a copy still switched on under an inactive
    // parent counts as free. The cost grows with the pool, but the walk keeps no state that could
    // fall out of step.
    for (SceneObject* copy : pool.pooledObjects)
        if (!copy->activeInHierarchy() && copy->layer() == layer) return copy;
    return nullptr;
}

// The name of the first entry allowed to grow that layer, or "" when none is.
std::string expandingEntry(const ObjectPooler& pool, int layer) {
    for (const ObjectPoolItem& entry : pool.itemsToPool)
        if (entry.objectToPool.layer == layer && entry.shouldExpand) return entry.objectToPool.name;
    return "";
}

class ObjectPoolerTest : public ::testing::Test {
protected:
    // The pool's configuration is filled in before it comes to life, as a scene build does.
    ObjectPooler& makePool(std::vector<ObjectPoolItem> items, const std::string& name = "pool") {
        world.beginBuild();
        SceneObject& object = world.createObject(name);
        ObjectPooler& pool = object.addComponent<ObjectPooler>();
        pool.itemsToPool = std::move(items);
        world.endBuild();
        return pool;
    }

    // Takes a copy and puts it to use, as every caller does.
    SceneObject* takeAndUse(ObjectPooler& pool, int layer) {
        // The request itself does not mark the copy as used; setActive does. Without that call the
        // next request for the layer would return the same copy. A null result from an exhausted
        // layer is passed on to the caller.
        SceneObject* copy = pool.GetPooledObject(layer);
        if (copy) copy->setActive(true);
        return copy;
    }

    // Each test gets a new fixture and so a new world, which keeps copies of one test out of the
    // next.
    World world;
};

// The entries ask for 2, 3 and 0 copies, so the list holds 5: indices 0 and 1 on layer 9, then 2
// to 4 on layer 18. An entry with amount 0 adds nothing at creation even though it may grow.
TEST_F(ObjectPoolerTest, CreationMakesEveryCopyInactiveInEntryOrderAndTakesTheSharedField) {
    ObjectPooler& pool =
        makePool({item("platform", 9, 2, false), item("coin", 18, 3, true), item("none", 11, 0, true)});

    EXPECT_EQ(ObjectPooler::SharedInstance, &pool);
    ASSERT_EQ(pool.pooledObjects.size(), 5u);
    const std::vector<std::string> names{"platform", "platform", "coin", "coin", "coin"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        SceneObject* copy = pool.pooledObjects[i];
        EXPECT_EQ(copy->name(), names[i]);
        EXPECT_EQ(copy->layer(), i < 2 ? 9 : 18);
        EXPECT_FALSE(copy->activeSelf());
        ASSERT_NE(copy->findChild(names[i] + ".piece"), nullptr) << "each copy is a whole tree";
    }
}

TEST_F(ObjectPoolerTest, RequestsHandOutFreeCopiesInCreationOrderStillInactive) {
    // Creation order puts the sticks at indices 0 to 2, the coin at 3 and stick2 at 4. Requests
    // for layer 14 therefore step from index 2 to index 4, over the coin.
    ObjectPooler& pool =
        makePool({item("stick", 14, 3, false), item("coin", 18, 1, false), item("stick2", 14, 1, false)});

    SceneObject* first = pool.GetPooledObject(14);
    EXPECT_EQ(first, pool.pooledObjects[0]);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(pool.GetPooledObject(14), first) << "a copy not put to use is handed out again";

    first->setActive(true);
    EXPECT_EQ(takeAndUse(pool, 14), pool.pooledObjects[1]);
    EXPECT_EQ(takeAndUse(pool, 14), pool.pooledObjects[2]);
    EXPECT_EQ(takeAndUse(pool, 14), pool.pooledObjects[4]) << "copies of another entry of the same layer count";

    // Indices 0, 2 and 4 are still in use here, so the returned copy is the only free one of its
    // layer.
    pool.pooledObjects[1]->setActive(false);
    EXPECT_EQ(pool.GetPooledObject(14), pool.pooledObjects[1]) << "a returned copy is the earliest free one again";
}

// One pool setup and one request made after every copy has been put to use. The name in grownFrom
// tells which entry must supply the new copy, which matters where several entries share a layer.
struct ExhaustionCase {
    const char* what;
    std::vector<ObjectPoolItem> items;
    int layer;
    const char* grownFrom;  // nullptr: nothing comes back
};

// The parameter is an index into exhaustionCases(), not the case itself.
class ObjectPoolerExhaustion : public ObjectPoolerTest, public ::testing::WithParamInterface<int> {};

const std::vector<ExhaustionCase>& exhaustionCases() {
    // Built on the first call, so the instantiation below can ask for its size without depending
    // on the order in which globals are initialised.
    static const std::vector<ExhaustionCase> cases{
        {"the first entry may not grow, the second may",
         {item("first", 14, 1, false), item("second", 14, 1, true), item("third", 14, 0, true)},
         14,
         "second"},
        {"the first entry that may grow wins", {item("first", 14, 1, true), item("second", 14, 0, true)}, 14, "first"},
        {"a layer that may not grow", {item("first", 14, 2, false)}, 14, nullptr},
        {"another layer that may grow does not count",
         {item("first", 14, 1, false), item("coin", 18, 1, true)},
         14,
         nullptr},
        {"a layer no template has", {item("first", 14, 1, true)}, 5, nullptr},
        {"a layer outside the table", {item("first", 14, 1, true)}, 40, nullptr},
    };
    return cases;
}

TEST_P(ObjectPoolerExhaustion, GrowsByTheFirstEntryAllowedOrGivesNothing) {
    const ExhaustionCase& c = exhaustionCases()[GetParam()];
    SCOPED_TRACE(c.what);
    // makePool takes its items by value and moves from that copy, so the shared table of cases
    // stays intact.
    ObjectPooler& pool = makePool(c.items);
    // A copy of the list is needed, since the request may append to the pool's own. In the first
    // case it holds two copies; the request passes over "first", which may not grow, and "second"
    // makes the third copy.
    const std::vector<SceneObject*> made = pool.pooledObjects;
    for (SceneObject* copy : made) copy->setActive(true);

    SceneObject* grown = pool.GetPooledObject(c.layer);
    if (!c.grownFrom) {
        EXPECT_EQ(grown, nullptr);
        // A refused request must also leave the pool as it was, with no copy added.
        EXPECT_EQ(pool.pooledObjects, made);
        return;
    }
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(grown->name(), c.grownFrom);
    EXPECT_EQ(grown->layer(), c.layer);
    EXPECT_FALSE(grown->activeSelf());
    ASSERT_EQ(pool.pooledObjects.size(), made.size() + 1);
    EXPECT_EQ(pool.pooledObjects.back(), grown);

    // The grown copy is pooled like the others: free while unused, used once activated.
    EXPECT_EQ(pool.GetPooledObject(c.layer), grown);
    grown->setActive(true);
    // The entry may still grow, so this request creates yet another copy instead of returning
    // null.
    EXPECT_NE(pool.GetPooledObject(c.layer), grown);
}

// Range leaves out its upper bound, so the indices run from 0 to size minus one and a case added
// to the table is picked up without a change here.
INSTANTIATE_TEST_SUITE_P(Cases, ObjectPoolerExhaustion,
                         ::testing::Range(0, static_cast<int>(exhaustionCases().size())));

TEST_F(ObjectPoolerTest, ACopyUnderAnInactiveParentIsFreeAlthoughActiveItself) {
    ObjectPooler& pool = makePool({item("platform", 9, 1, false), item("stick", 14, 2, false)});
    SceneObject* platform = takeAndUse(pool, 9);
    SceneObject* stick = takeAndUse(pool, 14);
    ASSERT_EQ(stick, pool.pooledObjects[1]);
    stick->setParent(platform);
    SceneObject* other = takeAndUse(pool, 14);
    ASSERT_EQ(other, pool.pooledObjects[2]);
    // Both sticks are in use and their entry may not grow, which makes null the sign that no stick
    // is free. The checks below rely on it too.
    EXPECT_EQ(pool.GetPooledObject(14), nullptr);

    // Retiring the platform frees the stick on it.
    platform->setActive(false);
    EXPECT_TRUE(stick->activeSelf());
    EXPECT_EQ(pool.GetPooledObject(14), stick);

    // The caller moves it out and uses it again.
    stick->setParent(nullptr);
    // Nobody called setActive on the stick: leaving the inactive platform was enough to make it
    // used again. The pool has to follow changes of parent as well as changes of the flag.
    EXPECT_TRUE(stick->activeInHierarchy());
    EXPECT_EQ(pool.GetPooledObject(14), nullptr);

    // Parented straight under an inactive object, it is free at once; under an active one, used.
    SceneObject& shelf = world.createObject("shelf");
    shelf.setActive(false);
    other->setParent(&shelf);
    EXPECT_EQ(pool.GetPooledObject(14), other);
    shelf.setActive(true);
    EXPECT_EQ(pool.GetPooledObject(14), nullptr);
}

// Only a height strictly greater than the limit retires a copy. With the limit at 5, the box at
// exactly 5 and the one a single float step below stay, while the one a step above and the one at
// 50 go.
TEST_F(ObjectPoolerTest, TheSweepRetiresExactlyTheCopiesAboveTheHeight) {
    ObjectPooler& pool = makePool({item("box", 23, 4, false), item("platform", 9, 1, false)});
    const float height = 5.0f;
    struct Placed {
        float y;
        bool staysActive;
    };
    const std::vector<Placed> placed{{height, true},
                                     {std::nextafter(height, 100.0f), false},
                                     {std::nextafter(height, -100.0f), true},
                                     {50.0f, false}};
    // Each box is activated before the next request, so placed[k] ends up on pooledObjects[k],
    // which the loops below depend on.
    for (const Placed& p : placed) takeAndUse(pool, 23)->transform().setPosition({3.0f, p.y, -1.0f});

    // World height counts: a copy at local 0 under a raised platform is above.
    SceneObject* platform = takeAndUse(pool, 9);
    platform->transform().setPosition({0.0f, 20.0f, 0.0f});

    // Both sweep methods must give the same result, so each gets one pass over the same placement.
    for (int i = 0; i < 2; ++i) {
        if (i == 0)
            pool.deactivateUselessObjects(height);
        else
            pool.deactivateCurrentPathObjects(height);
        for (std::size_t k = 0; k < placed.size(); ++k)
            EXPECT_EQ(pool.pooledObjects[k]->activeSelf(), placed[k].staysActive) << "y " << placed[k].y;
        EXPECT_FALSE(platform->activeSelf());
        // Everything is switched on again, or the second pass would find the high boxes already
        // off and succeed without its sweep doing anything.
        for (std::size_t k = 0; k < placed.size(); ++k) pool.pooledObjects[k]->setActive(true);
        platform->setActive(true);
    }

    // Whatever its state: a copy kept active under an inactive parent is switched off itself.
    SceneObject* box = pool.pooledObjects[3];
    SceneObject& shelf = world.createObject("shelf");
    shelf.setActive(false);
    box->setParent(&shelf);
    pool.deactivateUselessObjects(height);
    // A sweep that skipped copies already hidden by their parent would leave this flag set, and
    // the box would come back once the shelf is switched on.
    EXPECT_FALSE(box->activeSelf());
}

TEST_F(ObjectPoolerTest, CopiesThatAreDestroyedAreNeverHandedOut) {
    ObjectPooler& pool = makePool({item("stick", 14, 3, false)});
    SceneObject* used = takeAndUse(pool, 14);
    world.destroy(*used);
    // Handed out, never switched on, then gone: the next request must not look at it.
    SceneObject* handedOut = pool.GetPooledObject(14);
    ASSERT_EQ(handedOut, pool.pooledObjects[1]);
    world.destroy(*handedOut);
    world.runDestroys();

    // Gone copies keep their places in the list, so the surviving third copy is still at index 2.
    EXPECT_EQ(pool.GetPooledObject(14), pool.pooledObjects[2]);
    pool.deactivateUselessObjects(-1.0f);  // walks past the gone copies
}

TEST_F(ObjectPoolerTest, TheNewestPoolTakesTheSharedFieldAndOnlyItClearsIt) {
    ObjectPooler& older = makePool({item("coin", 18, 1, false)}, "older");
    ObjectPooler& newer = makePool({item("coin", 18, 1, false)}, "newer");
    EXPECT_EQ(ObjectPooler::SharedInstance, &newer);

    world.destroy(older.sceneObject());
    world.runDestroys();
    EXPECT_EQ(ObjectPooler::SharedInstance, &newer);

    // The copies outlive their pool and may still come and go.
    SceneObject* copy = newer.pooledObjects[0];
    world.destroy(newer.sceneObject());
    world.runDestroys();
    EXPECT_EQ(ObjectPooler::SharedInstance, nullptr);
    // Switching a copy must not reach back into the destroyed pool.
    copy->setActive(true);
    copy->setActive(false);
}

// A long random life of a pool, checked against the plain walk after every request.
TEST_F(ObjectPoolerTest, RequestsMatchTheLinearWalkThroughARandomLife) {
    // The pool starts with 6+4+2+10+3 = 25 copies. Layers 9 and 14 can grow, 14 only through its
    // second entry; 23 and 18 cannot, and no entry has layer 5. Requests can thus end in a free
    // copy, a new copy or null.
    ObjectPooler& pool = makePool({
        item("platformDay", 9, 6, true),
        item("stick", 14, 4, false),
        item("stickSpare", 14, 2, true),
        item("eolBox", 23, 10, false),
        item("coin", 18, 3, false),
        item("eolBoxSpare", 23, 0, false),
    });
    const std::vector<int> layers{9, 14, 23, 18, 5};

    SceneObject& activeHolder = world.createObject("activeHolder");
    SceneObject& inactiveHolder = world.createObject("inactiveHolder");
    inactiveHolder.setActive(false);

    // The fixed seed repeats the same sequence, so a step number from a failure can be reached
    // again.
    std::mt19937 random(20240611u);
    auto below = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    // Gives one of 41 values from -10 to 10 in steps of 0.5. These are exact in float, so a copy
    // often sits at precisely the sweep height, where it must stay.
    auto height = [&] { return static_cast<float>(below(41)) * 0.5f - 10.0f; };  // hits equal heights
    auto anyCopy = [&] { return pool.pooledObjects[below(pool.pooledObjects.size())]; };

    for (int step = 0; step < 6000; ++step) {
        switch (below(9)) {
            case 0:
            case 1:
            case 2: {
                const int layer = layers[below(layers.size())];
                // The expected copy and the list size are taken before the request, which may
                // itself append a copy.
                SceneObject* expected = linearWalk(pool, layer);
                const std::size_t before = pool.pooledObjects.size();
                SceneObject* got = pool.GetPooledObject(layer);
                if (expected) {
                    ASSERT_EQ(got, expected) << "step " << step << " layer " << layer;
                    ASSERT_EQ(pool.pooledObjects.size(), before);
                } else if (const std::string grow = expandingEntry(pool, layer); !grow.empty()) {
                    ASSERT_EQ(pool.pooledObjects.size(), before + 1) << "step " << step;
                    ASSERT_EQ(got, pool.pooledObjects.back());
                    ASSERT_EQ(got->name(), grow);
                } else {
                    ASSERT_EQ(got, nullptr) << "step " << step << " layer " << layer;
                }
                // One time in four the copy is left as handed out, so a later request can meet it
                // still free.
                if (got && below(4) != 0) {
                    // A free copy may be sitting under an inactive parent. Without leaving it
                    // first, setActive would not make the copy active in the hierarchy.
                    got->setParent(nullptr);
                    got->transform().setPosition({0.0f, height(), 0.0f});
                    got->setActive(true);
                }
                break;
            }
            case 3: anyCopy()->setActive(true); break;
            case 4: anyCopy()->setActive(false); break;
            case 5: {
                // Under a holder or under a piece of another copy (a stick on a platform).
                SceneObject* copy = anyCopy();
                // The first child of a copy is its own piece: copies are parented to pieces or
                // holders here, never straight to another copy's root.
                SceneObject* parents[] = {nullptr, &activeHolder, &inactiveHolder, anyCopy()->children()[0]};
                SceneObject* parent = parents[below(4)];
                // Skips a parent that lies inside the copy's own tree, such as its own piece,
                // since that would close a loop in the hierarchy.
                if (parent && copy->transform().isAncestorOf(parent->transform())) break;
                copy->setParent(parent);
                break;
            }
            case 6: {
                SceneObject& holder = below(2) ? activeHolder : inactiveHolder;
                // One switch changes whether all copies below the holder are free, without a call
                // on any of them.
                holder.setActive(!holder.activeSelf());
                break;
            }
            // The height is local, so under a raised parent the world height that the sweep
            // compares can lie outside -10 to 10.
            case 7: anyCopy()->transform().setLocalPosition({0.0f, height(), 0.0f}); break;
            case 8: {
                const float yPos = height();
                std::vector<bool> wasActive;
                for (SceneObject* copy : pool.pooledObjects) wasActive.push_back(copy->activeSelf());
                pool.deactivateUselessObjects(yPos);
                for (std::size_t k = 0; k < wasActive.size(); ++k) {
                    SceneObject* copy = pool.pooledObjects[k];
                    const bool above = copy->transform().position().y > yPos;
                    // Each copy is judged by its own world height. If a platform at 4 carries a
                    // stick at 2 and the sweep is at 3, the platform is switched off while the
                    // stick keeps its own flag, although it is now free.
                    ASSERT_EQ(copy->activeSelf(), wasActive[k] && !above) << "step " << step << " copy " << k;
                }
                break;
            }
        }
    }
    // 25 is the starting size, so a larger list proves that the growing branch was reached.
    EXPECT_GT(pool.pooledObjects.size(), 25u) << "the life should have grown the pool";
}

}  // namespace
