#include "platform/ui/pointer_hit_test.h"

#include <algorithm>

#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/interface_registry.h"
#include "platform/ui/screen_rect.h"

namespace bd {
namespace {

// Where a hit stands in the drawing order: its root canvas's rank, then the way down the tree
// from it (1 + the child's place at each step), then 0 and the element's place among its
// object's components, so that an object's own elements come before its children's.
struct Hit {
    UiElement* element;
    std::size_t rank;
    std::vector<std::size_t> path;
};

bool hasCanvasAbove(const SceneObject& object) {
    for (const SceneObject* o = object.parent(); o; o = o->parent())
        if (o->getComponent<Canvas>()) return true;
    return false;
}

// Root canvases bottom first: by sort order, equal ones in the order they came to life.
std::vector<const Canvas*> rootsOf(const InterfaceRegistry& registry) {
    std::vector<const Canvas*> roots;
    for (const Canvas* c : registry.activeCanvases())
        if (c->sceneObject().activeInHierarchy() && !hasCanvasAbove(c->sceneObject())) roots.push_back(c);
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder() < b->sortOrder(); });
    return roots;
}

// The element's object and everything above it up to its root canvas must be shown: active, and
// no switched-off canvas on the way. False when no root canvas holds it.
bool shownUnder(const SceneObject& object, const std::vector<const Canvas*>& roots, Hit& hit) {
    hit.path.clear();
    const SceneObject* root = nullptr;
    for (const SceneObject* o = &object; o; o = o->parent()) {
        if (!o->activeInHierarchy()) return false;
        if (const Canvas* c = o->getComponent<Canvas>()) {
            if (!c->enabled()) return false;
            root = o;
        }
        if (const SceneObject* p = o->parent()) {
            const auto& siblings = p->transform().children();
            hit.path.push_back(
                1 + std::size_t(std::find(siblings.begin(), siblings.end(), &o->transform()) - siblings.begin()));
        }
    }
    if (!root) return false;
    const auto at =
        std::find_if(roots.begin(), roots.end(), [&](const Canvas* c) { return &c->sceneObject() == root; });
    if (at == roots.end()) return false;
    hit.rank = std::size_t(at - roots.begin());
    // Only the way down from the root counts; the places above it are the same for all its hits.
    std::size_t depth = 0;
    for (const SceneObject* o = &object; o != root; o = o->parent()) ++depth;
    hit.path.resize(depth);
    std::reverse(hit.path.begin(), hit.path.end());
    return true;
}

std::size_t componentPlace(const UiElement& element) {
    const auto& components = element.sceneObject().components();
    for (std::size_t i = 0; i < components.size(); ++i)
        if (components[i].get() == &element) return i;
    return components.size();
}

bool catches(const UiElement& e, glm::vec2 point) {
    if (!e.raycastTarget() || !e.isActiveAndEnabled()) return false;
    const ScreenRect* rect = e.sceneObject().getComponent<ScreenRect>();
    return rect && rect->screenRect().contains(point);
}

}  // namespace

std::vector<UiElement*> elementsAt(const World& world, glm::vec2 screenPoint) {
    // The registry holds the live elements: only those under the point are placed in order.
    std::vector<UiElement*> found;
    const InterfaceRegistry* registry = InterfaceRegistry::find(world);
    if (!registry) return found;
    std::vector<Hit> hits;
    std::vector<const Canvas*> roots;
    for (UiElement* e : registry->elements()) {
        if (!catches(*e, screenPoint)) continue;
        if (roots.empty()) roots = rootsOf(*registry);
        Hit hit{e, 0, {}};
        if (!shownUnder(e->sceneObject(), roots, hit)) continue;
        hit.path.push_back(0);
        hit.path.push_back(componentPlace(*e));
        hits.push_back(std::move(hit));
    }
    std::sort(hits.begin(), hits.end(),
              [](const Hit& a, const Hit& b) { return a.rank != b.rank ? a.rank < b.rank : a.path < b.path; });
    for (const Hit& h : hits) found.push_back(h.element);
    return found;
}

bool isPointerOverElement(const World& world, glm::vec2 screenPoint) {
    const InterfaceRegistry* registry = InterfaceRegistry::find(world);
    if (!registry) return false;
    std::vector<const Canvas*> roots;
    Hit hit{nullptr, 0, {}};
    for (UiElement* e : registry->elements()) {
        if (!catches(*e, screenPoint)) continue;
        if (roots.empty()) roots = rootsOf(*registry);
        if (shownUnder(e->sceneObject(), roots, hit)) return true;
    }
    return false;
}

Button* buttonAt(const World& world, glm::vec2 screenPoint) {
    const std::vector<UiElement*> hits = elementsAt(world, screenPoint);
    if (hits.empty()) return nullptr;
    for (const SceneObject* o = &hits.back()->sceneObject(); o; o = o->parent()) {
        for (const auto& c : o->components())
            if (auto* button = dynamic_cast<Button*>(c.get()); button && button->isActiveAndEnabled()) return button;
        if (o->getComponent<Canvas>()) break;
    }
    return nullptr;
}

}  // namespace bd
