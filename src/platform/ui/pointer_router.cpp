#include "platform/ui/pointer_router.h"

#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/pointer_hit_test.h"

namespace bd {
namespace {

// Whether the followed pointer is still the same press (a fresh press of it means the old
// one ended unseen).
bool stillDown(const Input& input, int pointer) {
    if (pointer == PointerRouter::mousePointer)
        return (input.mouseButton(0) && !input.mouseButtonDown(0)) || input.mouseButtonUp(0);
    for (int i = 0; i < input.touchCount(); ++i)
        if (const Touch t = input.getTouch(i); t.fingerId == pointer) return t.phase != TouchPhase::began;
    return false;
}

}  // namespace

void PointerRouter::update(World& world, const Input& input) {
    // A pointer that went away while nobody was looking is let go without a click.
    if (pointer_ && !stillDown(input, *pointer_)) cancel(world, *pointer_);
    // Ends first, so a finger that comes down as the followed one lifts is not missed.
    for (int i = 0; i < input.touchCount(); ++i) {
        const Touch t = input.getTouch(i);
        if (t.phase == TouchPhase::ended) release(world, t.fingerId, t.position);
        if (t.phase == TouchPhase::canceled) cancel(world, t.fingerId);
    }
    if (input.mouseButtonUp(0)) release(world, mousePointer, input.mousePosition());
    for (int i = 0; i < input.touchCount(); ++i) {
        const Touch t = input.getTouch(i);
        if (t.phase == TouchPhase::began) press(world, t.fingerId, t.position);
    }
    if (input.mouseButtonDown(0)) press(world, mousePointer, input.mousePosition());
}

void PointerRouter::press(World& world, int pointer, glm::vec2 screenPoint) {
    if (pointer_) return;
    pointer_ = pointer;
    if (Button* button = buttonAt(world, screenPoint); button && button->interactable()) button->setPointerDown(true);
}

void PointerRouter::release(World& world, int pointer, glm::vec2 screenPoint) {
    if (pointer_ != pointer) return;
    pointer_.reset();
    Button* button = buttonAt(world, screenPoint);
    const bool clicks = button && button->pointerDown_;
    // Cleared before the click: its handlers may build or destroy buttons.
    forgetPresses(world);
    if (clicks) button->click();
}

void PointerRouter::cancel(World& world, int pointer) {
    if (pointer_ != pointer) return;
    pointer_.reset();
    forgetPresses(world);
}

void PointerRouter::forgetPresses(World& world) {
    const std::vector<Button*> pressed = Button::pressedButtons();
    for (Button* button : pressed)
        if (&button->world() == &world) button->setPointerDown(false);
}

}  // namespace bd
