#include "hud/gridLayoutScript.h"

#include <algorithm>

#include "platform/core/scene_object.h"
#include "platform/ui/screen_rect.h"

void gridLayoutScript::start() { arrange(); }

// Copies made during the frame (the level buttons are built before their container's first
// frame ends) are placed before anything is drawn or pointed at.
void gridLayoutScript::lateUpdate() {
    if (sceneObject().children().size() != arranged_) arrange();
}

void gridLayoutScript::arrange() {
    const std::vector<bd::SceneObject*> children = sceneObject().children();
    arranged_ = children.size();
    const int perRow = std::max(columns, 1);
    int cell = 0;
    for (bd::SceneObject* child : children) {
        auto* rect = child->getComponent<bd::ScreenRect>();
        if (!rect) continue;
        const int column = cell % perRow;
        const int row = cell / perRow;
        ++cell;
        rect->setAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
        rect->setPivot({0.0f, 1.0f});
        rect->setSizeDelta(cellSize);
        rect->setAnchoredPosition({static_cast<float>(column) * (cellSize.x + spacing.x),
                                   -static_cast<float>(row) * (cellSize.y + spacing.y)});
    }
}
