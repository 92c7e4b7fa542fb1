/*
 * Tracks which buttons are held, counts and announces clicks, and looks a button up by name.
 * Pressed state goes through setPointerDown, which keeps the flag and the shared list in step;
 * deactivation and destruction use it as well, so a button leaves the list before it goes.
 */
#include "platform/ui/button.h"

#include <algorithm>

#include "platform/core/scene_object.h"
#include "platform/ui/interface_registry.h"

namespace bd {

std::vector<Button*>& Button::pressedButtons() {
    static std::vector<Button*> pressed;
    return pressed;
}

void Button::setPointerDown(bool down) {
    // A repeated state ends here, so a button is listed at most once.
    if (pointerDown_ == down) return;
    pointerDown_ = down;
    auto& pressed = pressedButtons();
    if (down)
        pressed.push_back(this);
    else
        std::erase(pressed, this);
}

bool Button::click() {
    if (!interactable_ || !isActiveAndEnabled()) return false;
    ++clicks_;
    onClick.raise();
    return true;
}

void Button::onDeactivated() {
    setPointerDown(false);
    UiElement::onDeactivated();
}

Button* findActiveButton(World& world, std::string_view name) {
    const InterfaceRegistry* registry = InterfaceRegistry::find(world);
    if (!registry) return nullptr;
    Button* found = nullptr;
    for (UiElement* e : registry->elements()) {
        auto* button = dynamic_cast<Button*>(e);
        // Registry order shifts as elements leave, so the lowest creation stamp decides: of stamps
        // 7 and 3, 3 wins.
        if (button && button->sceneObject().name() == name && button->isActiveAndEnabled() &&
            (!found || button->creationStamp() < found->creationStamp()))
            found = button;
    }
    return found;
}

}  // namespace bd
