/*
 * Lists an element in its world's interface registry while it is active, and stamps it once
 * created.
 */
#include "platform/ui/ui_element.h"

#include "platform/core/scene_object.h"
#include "platform/ui/interface_registry.h"
#include "platform/ui/screen_rect.h"

namespace bd {

ScreenRect* UiElement::screenRect() const { return sceneObject().getComponent<ScreenRect>(); }

void UiElement::onCreated() {
    static std::uint64_t stamps = 0;
    creationStamp_ = ++stamps;
}

void UiElement::onActivated() { InterfaceRegistry::of(world()).activated(*this); }
void UiElement::onDeactivated() {
    InterfaceRegistry::of(world()).deactivated(*this);
    // Only after the element has left the list can the registry turn out empty.
    InterfaceRegistry::dropIfEmpty(world());
}

}  // namespace bd
