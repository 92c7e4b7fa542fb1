#pragma once
// A clickable rectangle. The pointer clicks it by going down and coming up over it; scripts
// click it by name.
#include <string_view>
#include <vector>

#include "platform/core/notification.h"
#include "platform/ui/ui_element.h"

namespace bd {

class PointerRouter;
class World;

class Button : public UiElement {
public:
    Button() : UiElement(true) {}
    ~Button() override { setPointerDown(false); }

    Notification<> onClick;
    // Clicks of every button so far, for those who only listen (the click sound).
    static long clicksSoFar() { return clicks_; }

    bool interactable() const { return interactable_; }
    void setInteractable(bool interactable) { interactable_ = interactable; }
    // Raises onClick when the button is interactable and active and enabled; true if it did.
    bool click();
    // A pointer went down on it and is still down: drawn pressed.
    bool pressed() const { return pointerDown_; }

    void onDeactivated() override;

private:
    friend class PointerRouter;

    // The pressed buttons are listed, so that letting go of all of them walks no scene.
    void setPointerDown(bool down);
    static std::vector<Button*>& pressedButtons();

    static inline long clicks_ = 0;
    bool interactable_ = true;
    bool pointerDown_ = false;  // a pointer went down on it and has not come up yet
};

// The active, enabled button on the first active object named `name`, or null: the first
// created of the interface's active buttons on objects of that name.
Button* findActiveButton(World& world, std::string_view name);

}  // namespace bd
