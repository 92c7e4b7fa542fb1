#pragma once
// A rectangle placed relative to its parent's rectangle (or the canvas): anchors are fractions
// of the parent, the pivot a fraction of the rectangle itself; position and size delta are in
// reference pixels. The object's transform plays no part in the layout.
#include <glm/vec2.hpp>

#include "platform/core/component.h"
#include "platform/ui/rect.h"

namespace bd {

class Canvas;

class ScreenRect : public Component {
public:
    glm::vec2 anchorMin() const { return anchorMin_; }
    glm::vec2 anchorMax() const { return anchorMax_; }
    void setAnchorMin(glm::vec2 anchor) { anchorMin_ = anchor; }
    void setAnchorMax(glm::vec2 anchor) { anchorMax_ = anchor; }
    void setAnchors(glm::vec2 min, glm::vec2 max) {
        anchorMin_ = min;
        anchorMax_ = max;
    }
    glm::vec2 pivot() const { return pivot_; }
    void setPivot(glm::vec2 pivot) { pivot_ = pivot; }
    // Offset of the pivot from the anchors' reference point.
    glm::vec2 anchoredPosition() const { return anchoredPosition_; }
    void setAnchoredPosition(glm::vec2 position) { anchoredPosition_ = position; }
    // Size beyond what the anchors span.
    glm::vec2 sizeDelta() const { return sizeDelta_; }
    void setSizeDelta(glm::vec2 delta) { sizeDelta_ = delta; }

    // The canvas this rectangle lives on: the nearest one on this object or above it.
    Canvas* canvas() const;
    // In screen pixels, origin bottom left; empty when there is no canvas above.
    Rect screenRect() const;
    Rect parentScreenRect() const;
    // Moves the rectangle so that its pivot lies on the given screen pixel; its size is kept.
    void setScreenPosition(glm::vec2 screenPoint);
    // Placed on the whole screen, not only the canvas's safe area: a backdrop, or a rectangle
    // placed from a camera's view of the world.
    bool reachesScreenEdges() const { return reachesScreenEdges_; }
    void setReachesScreenEdges(bool reaches) { reachesScreenEdges_ = reaches; }

private:
    glm::vec2 anchorMin_{0.5f};
    glm::vec2 anchorMax_{0.5f};
    glm::vec2 pivot_{0.5f};
    glm::vec2 anchoredPosition_{0.0f};
    glm::vec2 sizeDelta_{100.0f};
    bool reachesScreenEdges_ = false;
};

}  // namespace bd
