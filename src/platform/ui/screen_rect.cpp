/*
 * Works out where a rectangle stands on the screen by climbing the object tree: screenRect() needs
 * parentScreenRect(), which asks the next rectangle above for its own, until a canvas ends the
 * recursion. No result is kept, so changed anchors show at the next call. setScreenPosition() runs
 * the same formula backwards.
 */
#include "platform/ui/screen_rect.h"

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/ui/canvas.h"

namespace bd {

Canvas* ScreenRect::canvas() const {
    for (const SceneObject* o = &sceneObject(); o; o = o->parent())
        if (auto* c = o->getComponent<Canvas>()) return c;
    return nullptr;
}

Rect ScreenRect::parentScreenRect() const {
    if (auto* own = sceneObject().getComponent<Canvas>()) return own->screenRect();
    // Objects without a rectangle in between are only grouping; look past them.
    for (const SceneObject* o = sceneObject().parent(); o; o = o->parent()) {
        // The flag matters only when the canvas is met first; below another rectangle, that
        // rectangle is the parent either way.
        if (auto* c = o->getComponent<Canvas>()) return reachesScreenEdges_ ? c->wholeScreenRect() : c->screenRect();
        if (auto* r = o->getComponent<ScreenRect>()) return r->screenRect();
    }
    return {};
}

Rect ScreenRect::screenRect() const {
    const Canvas* c = canvas();
    if (!c) return {};
    // On the canvas's own object the anchors and offsets are ignored.
    if (sceneObject().getComponent<Canvas>() == c) return c->screenRect();
    const Rect parent = parentScreenRect();
    const float scale = c->scaleFactor();
    const glm::vec2 anchorLow = parent.min() + anchorMin_ * parent.size();
    const glm::vec2 anchorHigh = parent.min() + anchorMax_ * parent.size();
    const glm::vec2 size = anchorHigh - anchorLow + sizeDelta_ * scale;
    // Per axis, with a parent from 0 to 1000, anchors and pivot 0.5, offset 10, size delta 100 and
    // scale 2: the size is 200, the pivot lands at 520 and the origin at 420.
    const glm::vec2 pivotAt = anchorLow + (anchorHigh - anchorLow) * pivot_ + anchoredPosition_ * scale;
    const glm::vec2 origin = pivotAt - pivot_ * size;
    return {origin.x, origin.y, size.x, size.y};
}

void ScreenRect::setScreenPosition(glm::vec2 screenPoint) {
    const Canvas* c = canvas();
    if (!c) {
        Log::error("'" + sceneObject().name() +
                   "' has no canvas above it; its rectangle cannot be placed on the screen");
        return;
    }
    const Rect parent = parentScreenRect();
    const glm::vec2 anchorLow = parent.min() + anchorMin_ * parent.size();
    const glm::vec2 anchorHigh = parent.min() + anchorMax_ * parent.size();
    const glm::vec2 reference = anchorLow + (anchorHigh - anchorLow) * pivot_;
    anchoredPosition_ = (screenPoint - reference) / c->scaleFactor();
}

}  // namespace bd
