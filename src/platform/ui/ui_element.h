#pragma once
// Base of the visible interface parts. A raycast target catches the pointer: the hit test
// reports it and it hides what lies below it from button presses. Active elements are listed
// in their world's interface registry.
#include <cstddef>
#include <cstdint>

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
    // Elements created earlier have smaller stamps, across every world.
    std::uint64_t creationStamp() const { return creationStamp_; }

protected:
    explicit UiElement(bool raycastTarget) : raycastTarget_(raycastTarget) {}
    void onCreated() override;
    void onActivated() override;
    void onDeactivated() override;

private:
    friend class InterfaceRegistry;

    bool raycastTarget_;
    std::uint64_t creationStamp_ = 0;
    std::size_t registryIndex_ = 0;
};

}  // namespace bd
