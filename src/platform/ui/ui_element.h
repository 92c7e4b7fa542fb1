#pragma once
// Base of the visible interface parts. A raycast target catches the pointer: the hit test
// reports it and it hides what lies below it from button presses.
#include "platform/core/component.h"

namespace bd {

class Canvas;
class ScreenRect;

class UiElement : public Component {
public:
    bool raycastTarget() const { return raycastTarget_; }
    void setRaycastTarget(bool target) { raycastTarget_ = target; }

    // The rectangle on this element's object, if it has one.
    ScreenRect* screenRect() const;

protected:
    explicit UiElement(bool raycastTarget) : raycastTarget_(raycastTarget) {}

private:
    bool raycastTarget_;
};

}  // namespace bd
