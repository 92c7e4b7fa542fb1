#include "platform/ui/button.h"

#include <algorithm>

#include "platform/core/world.h"

namespace bd {

std::vector<Button*>& Button::pressedButtons() {
    static std::vector<Button*> pressed;
    return pressed;
}

void Button::setPointerDown(bool down) {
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
    onClick.raise();
    return true;
}

Button* findActiveButton(World& world, std::string_view name) {
    Button* found = nullptr;
    world.forEachObject([&](SceneObject& object) {
        if (found || !object.activeInHierarchy() || object.name() != name) return;
        for (const auto& c : object.components())
            if (auto* button = dynamic_cast<Button*>(c.get()); button && button->isActiveAndEnabled()) {
                found = button;
                return;
            }
    });
    return found;
}

}  // namespace bd
