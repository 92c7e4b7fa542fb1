/*
 * Checks the hit test and the lookup of buttons by name against slow reference versions that walk
 * the scene. One reference descends every root canvas in drawing order and gathers the elements
 * under a point; the other scans all objects for an active button of a given name. Seeded random
 * scenes feed the first comparison, small changes to two objects of the same name the second. The
 * hit reference takes the order in which canvases came to life from a list, which the test must
 * keep in step with the scene by hand. A last test rebuilds a world in place and expects nothing
 * of the old one.
 */
#include "platform/ui/interface_registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/pointer_hit_test.h"
#include "platform/ui/screen_rect.h"

namespace bd {
namespace {

// The drawing order, found the long way: every root canvas by sort order (equal ones in the
// order they came to life), each tree parents first, earlier siblings first.
bool hasCanvasAbove(const SceneObject& object) {
    // Starting at the parent means a canvas on the object itself does not count. A disabled canvas
    // higher up does, since only its presence is asked for.
    for (const SceneObject* o = object.parent(); o; o = o->parent())
        if (o->getComponent<Canvas>()) return true;
    return false;
}

// Appends an object's own elements before those of its children, so the last entry in out is the
// one drawn on top.
void walk(const SceneObject& object, glm::vec2 point, std::vector<UiElement*>& out) {
    // Leaving here skips the whole branch, not just this object; the same goes for a disabled
    // canvas below.
    if (!object.activeInHierarchy()) return;
    if (const Canvas* c = object.getComponent<Canvas>(); c && !c->enabled()) return;
    // A point outside this rectangle rules out only the object's own elements. The children are
    // still visited, because a child may reach beyond its parent's rectangle.
    if (const ScreenRect* rect = object.getComponent<ScreenRect>(); rect && rect->screenRect().contains(point))
        for (const auto& c : object.components())
            if (auto* e = dynamic_cast<UiElement*>(c.get()); e && e->raycastTarget() && e->isActiveAndEnabled())
                out.push_back(e);
    for (Transform* child : object.transform().children()) walk(child->sceneObject(), point, out);
}

// The order of cameToLife decides between roots of equal sort order, so a caller that switches a
// root off and on must move it to the end.
std::vector<UiElement*> walkedAt(const std::vector<Canvas*>& cameToLife, glm::vec2 point) {
    std::vector<const Canvas*> roots;
    // Nested canvases are left out because walk reaches them through their root; as roots of their
    // own they would give their elements twice.
    for (const Canvas* c : cameToLife)
        if (c->sceneObject().activeInHierarchy() && !hasCanvasAbove(c->sceneObject())) roots.push_back(c);
    // The sort has to be stable: for sort orders 0, 1, 1 the two equal canvases must stay in the
    // order of the list.
    std::stable_sort(roots.begin(), roots.end(), [](auto* a, auto* b) { return a->sortOrder() < b->sortOrder(); });
    std::vector<UiElement*> hits;
    for (const Canvas* c : roots) walk(c->sceneObject(), point, hits);
    return hits;
}

// Gives the object a random share of its parent's rectangle. The corners are sorted per axis:
// (0.7, 0.2) and (0.3, 0.9) become the anchors (0.3, 0.2) and (0.7, 0.9), so the size is never
// negative.
ScreenRect& place(SceneObject& o, std::mt19937& random) {
    std::uniform_real_distribution<float> share(0.0f, 1.0f);
    auto& r = o.addComponent<ScreenRect>();
    // Braces evaluate their values from left to right, which fixes the order of the random draws
    // and lets a seed rebuild the same scene.
    const glm::vec2 a{share(random), share(random)}, b{share(random), share(random)};
    r.setAnchors(glm::min(a, b), glm::max(a, b));
    r.setSizeDelta({0, 0});
    return r;
}

}  // namespace

// Seeded interfaces of three root canvases with nested and switched-off canvases, hidden
// branches, targets and non-targets, two elements on one object: under every point the
// registry's hit test finds what the drawing-order walk finds, in the same order.
TEST(InterfaceRegistryHitTest, FindsWhatTheDrawingOrderWalkFindsInItsOrder) {
    for (unsigned seed = 1; seed <= 6; ++seed) {
        std::mt19937 random(seed);
        World world;
        std::vector<Canvas*> cameToLife;
        std::vector<SceneObject*> all;
        for (int root = 0; root < 3; ++root) {
            SceneObject& hud = world.createObject("hud");
            Canvas& canvas = hud.addComponent<Canvas>();
            // The sort orders are 1, 0, 1: the middle root is drawn first, and the other two tie,
            // so the order of coming to life matters.
            canvas.setSortOrder(root == 1 ? 0 : 1);
            cameToLife.push_back(&canvas);
            std::vector<SceneObject*> tree{&hud};
            for (int i = 0; i < 30; ++i) {
                // The parent is any object already in this tree, the root included, which gives
                // branches of varying depth.
                SceneObject& o = world.createObject("part", tree[std::size_t(random()) % tree.size()]);
                place(o, random);
                switch (random() % 6) {
                    case 0: o.addComponent<Button>(); break;
                    case 1: o.addComponent<Image>().setRaycastTarget(true); break;
                    case 2: o.addComponent<Label>(); break;
                    // Two elements share one object here, so the order of components within an
                    // object is compared as well.
                    case 3:
                        o.addComponent<Image>().setRaycastTarget(random() % 2 == 0);
                        o.addComponent<Button>();
                        break;
                    // One nested canvas in three is switched off on average, and takes its whole
                    // branch out of the hits.
                    case 4: o.addComponent<Canvas>().setEnabled(random() % 3 != 0); break;
                    default: break;
                }
                tree.push_back(&o);
                // The root objects are not in this list, so the random switching off below cannot
                // hide a whole interface at once.
                all.push_back(&o);
            }
        }
        // The first root comes back to life last: it now ties after the third.
        cameToLife[0]->sceneObject().setActive(false);
        cameToLife[0]->sceneObject().setActive(true);
        // Mirrors the reactivation in the list: first, second, third becomes second, third, first.
        std::rotate(cameToLife.begin(), cameToLife.begin() + 1, cameToLife.end());
        // The same object can be drawn twice, so twelve is the upper limit of objects switched off
        // here.
        for (int k = 0; k < 12; ++k) all[std::size_t(random()) % all.size()]->setActive(false);
        // A draw that lands on an object without a button changes nothing.
        for (int k = 0; k < 6; ++k)
            if (auto* b = all[std::size_t(random()) % all.size()]->getComponent<Button>()) b->setEnabled(false);

        std::uniform_real_distribution<float> x(0.0f, 1080.0f), y(0.0f, 1920.0f);
        for (int p = 0; p < 120; ++p) {
            const glm::vec2 point{x(random), y(random)};
            const std::vector<UiElement*> expected = walkedAt(cameToLife, point);
            // Comparing the vectors checks the order as well as the elements. The seed and point
            // number in the message are enough to find the failing scene again.
            ASSERT_EQ(elementsAt(world, point), expected) << "seed " << seed << " point " << p;
            ASSERT_EQ(isPointerOverElement(world, point), !expected.empty());
        }
    }
}

namespace {

// The button the long way: the first active object of that name, in creation order, that holds
// an active button.
Button* walkedButton(World& world, std::string_view name) {
    Button* found = nullptr;
    world.forEachObject([&](SceneObject& o) {
        // The visit goes on after a match, so the test of found keeps later objects from replacing
        // the first one.
        if (found || !o.activeInHierarchy() || o.name() != name) return;
        for (const auto& c : o.components())
            if (auto* b = dynamic_cast<Button*>(c.get()); b && b->isActiveAndEnabled()) {
                found = b;
                return;
            }
    });
    return found;
}

struct SameNameCase {
    std::string name;
    // Runs once both objects and their buttons exist, just before the lookup.
    std::function<void(SceneObject& first, SceneObject& second)> change;
    int expected;  // 0: the first object's first button, 1: the second's, 2: the first's second, -1: none
};

class FindActiveButtonCase : public ::testing::TestWithParam<SameNameCase> {};

}  // namespace

TEST_P(FindActiveButtonCase, FindsTheFirstCreatedActiveButtonOfThatName) {
    const SameNameCase& c = GetParam();
    World world;
    world.createObject("nextLevelBtn").addComponent<Image>();  // the name, but no button
    SceneObject& first = world.createObject("nextLevelBtn");
    Button& a = first.addComponent<Button>();
    Button& a2 = first.addComponent<Button>();
    SceneObject& second = world.createObject("nextLevelBtn");
    Button& b = second.addComponent<Button>();
    // An active button of another name. In the noneLeft case it is the only active button
    // remaining, and it must still not be returned.
    world.createObject("goHomeBtn").addComponent<Button>();
    c.change(first, second);

    // The position in this array is the code used in SameNameCase::expected.
    Button* const expected[] = {&a, &b, &a2};
    Button* found = findActiveButton(world, "nextLevelBtn");
    EXPECT_EQ(found, walkedButton(world, "nextLevelBtn"));
    // The hand-written answer guards against the lookup and the walk being wrong in the same way.
    // The sign is tested first, as -1 is no index.
    EXPECT_EQ(found, c.expected < 0 ? nullptr : expected[c.expected]);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FindActiveButtonCase,
    ::testing::Values(SameNameCase{"bothActive", [](SceneObject&, SceneObject&) {}, 0},
                      SameNameCase{"firstHidden", [](SceneObject& f, SceneObject&) { f.setActive(false); }, 1},
                      SameNameCase{"firstBackLater",
                                   [](SceneObject& f, SceneObject&) {
                                       // Unlike a root canvas, an object that comes back keeps its
                                       // place: names are resolved by creation order.
                                       f.setActive(false);
                                       f.setActive(true);
                                   },
                                   0},
                      SameNameCase{"firstButtonOff",
                                   [](SceneObject& f, SceneObject&) { f.components()[0]->setEnabled(false); }, 2},
                      SameNameCase{"bothOfFirstOff",
                                   [](SceneObject& f, SceneObject&) {
                                       // Indices 0 and 1 are the two buttons, the only components
                                       // the test adds to this object.
                                       f.components()[0]->setEnabled(false);
                                       f.components()[1]->setEnabled(false);
                                   },
                                   1},
                      SameNameCase{"renamed", [](SceneObject& f, SceneObject&) { f.setName("elsewhere"); }, 1},
                      SameNameCase{"noneLeft",
                                   [](SceneObject& f, SceneObject& s) {
                                       f.setActive(false);
                                       s.setActive(false);
                                   },
                                   -1}),
    [](const auto& testInfo) { return testInfo.param.name; });

TEST(InterfaceRegistry, AWorldThatIsGoneLeavesNothingForTheNextAtItsPlace) {
    // The optional keeps the world in its own storage, so the second emplace builds the new one
    // where the old one stood.
    std::optional<World> world;
    world.emplace();
    SceneObject& hud = world->createObject("hud");
    hud.addComponent<Canvas>();
    world->createObject("playBtn", &hud).addComponent<Button>();
    // Makes sure there was a registry to lose; otherwise the null checks at the end would prove
    // nothing.
    ASSERT_NE(InterfaceRegistry::find(*world), nullptr);
    world.reset();
    world.emplace();  // most likely at the same address
    EXPECT_EQ(InterfaceRegistry::find(*world), nullptr);
    EXPECT_EQ(findActiveButton(*world, "playBtn"), nullptr);
}

}  // namespace bd
