#include "platform/ui/pointer_hit_test.h"

#include <algorithm>

#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/immediate_gui.h"
#include "platform/ui/screen_rect.h"

namespace bd {
namespace {

bool hasCanvasAbove(const SceneObject& object) {
    for (const SceneObject* o = object.parent(); o; o = o->parent())
        if (o->getComponent<Canvas>()) return true;
    return false;
}

void collect(const SceneObject& object, glm::vec2 point, std::vector<UiElement*>& out) {
    if (!object.activeInHierarchy()) return;
    if (const Canvas* c = object.getComponent<Canvas>(); c && !c->enabled()) return;
    if (const ScreenRect* rect = object.getComponent<ScreenRect>(); rect && rect->screenRect().contains(point))
        for (const auto& c : object.components())
            if (auto* e = dynamic_cast<UiElement*>(c.get()); e && e->raycastTarget() && e->isActiveAndEnabled())
                out.push_back(e);
    for (Transform* child : object.transform().children()) collect(child->sceneObject(), point, out);
}

}  // namespace

std::vector<UiElement*> elementsAt(const World& world, glm::vec2 screenPoint) {
    std::vector<const Canvas*> roots;
    // The interface pass keeps the live canvases; only a world without it is walked.
    if (const ImmediateGui* gui = world.service<ImmediateGui>()) {
        for (const Canvas* c : gui->canvases())
            if (c->sceneObject().activeInHierarchy() && !hasCanvasAbove(c->sceneObject())) roots.push_back(c);
    } else {
        world.forEachObject([&](SceneObject& object) {
            if (auto* c = object.getComponent<Canvas>(); c && object.activeInHierarchy() && !hasCanvasAbove(object))
                roots.push_back(c);
        });
    }
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder() < b->sortOrder(); });
    std::vector<UiElement*> hits;
    for (const Canvas* c : roots) collect(c->sceneObject(), screenPoint, hits);
    return hits;
}

bool isPointerOverElement(const World& world, glm::vec2 screenPoint) { return !elementsAt(world, screenPoint).empty(); }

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
