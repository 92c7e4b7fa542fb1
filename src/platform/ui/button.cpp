#include "platform/ui/button.h"

#include "platform/core/world.h"

namespace bd {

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
