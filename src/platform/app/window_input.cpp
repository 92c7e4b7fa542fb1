/*
 * Feeds SDL's mouse and finger events to the game's input, after turning their positions into
 * drawable pixels with y pointing up. Fingers are tracked from down to up, so that each keeps one
 * small id for the whole touch. A finger event switches the game to touch, and a mouse press with
 * no finger down switches it back on a touch machine. setSizes has to follow the window's size,
 * since both conversions rely on it.
 */
#include "platform/app/window_input.h"

#include <algorithm>

#include <SDL2/SDL_mouse.h>
#include <SDL2/SDL_touch.h>
#include <glm/common.hpp>

#include "platform/input/input.h"

namespace bd {
namespace {

// Gives -1 for other buttons, such as the side ones; handle() drops those but still reports them
// as pointer events.
int gameButton(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
    }
    return -1;
}

}  // namespace

void WindowInput::setSizes(glm::ivec2 windowSize, glm::ivec2 drawablePixels) {
    // At least 1 each way, so that fromWindow never divides by zero when a size is reported as 0.
    window_ = glm::max(windowSize, glm::ivec2(1));
    drawable_ = glm::max(drawablePixels, glm::ivec2(1));
}

void WindowInput::setTouchDevicePresent(bool present) {
    touchDevice_ = present;
    input_.setTouchSupported(present);
}

glm::vec2 WindowInput::fromWindow(int x, int y) const {
    // With an 800x600 window on a 1600x1200 drawable the scale is 2, so the window point (100,
    // 150) becomes (200, 900).
    const glm::vec2 scale = glm::vec2(drawable_) / glm::vec2(window_);
    return {static_cast<float>(x) * scale.x, static_cast<float>(window_.y - y) * scale.y};
}

glm::vec2 WindowInput::fromNormalised(float x, float y) const {
    // SDL gives finger positions as fractions from the top left: (0.25, 0.25) on a 1600x1200
    // drawable becomes (400, 900).
    return {x * static_cast<float>(drawable_.x), (1.0f - y) * static_cast<float>(drawable_.y)};
}

const WindowInput::Finger* WindowInput::find(std::int64_t touchId, std::int64_t fingerId) const {
    for (const Finger& f : fingers_)
        if (f.touchId == touchId && f.fingerId == fingerId) return &f;
    return nullptr;
}

// Counts up from 0 past the ids in use: with 0 and 2 down, the next finger gets 1.
int WindowInput::freeId() const {
    int id = 0;
    while (std::any_of(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == id; })) ++id;
    return id;
}

void WindowInput::forget(std::int64_t touchId, std::int64_t fingerId) {
    std::erase_if(fingers_, [&](const Finger& f) { return f.touchId == touchId && f.fingerId == fingerId; });
}

void WindowInput::handleFinger(const SDL_TouchFingerEvent& finger, Uint32 type) {
    // A finger means a touch screen, even one plugged in after the start.
    setTouchDevicePresent(true);
    const glm::vec2 position = fromNormalised(finger.x, finger.y);
    // Points into fingers_, so it must not be used after a push_back or forget().
    const Finger* known = find(finger.touchId, finger.fingerId);
    switch (type) {
        case SDL_FINGERDOWN:
            // A second down for a finger already held is ignored, so it keeps its id and is not
            // pressed twice.
            if (known) return;
            fingers_.push_back({finger.touchId, finger.fingerId, freeId()});
            input_.pressTouch(fingers_.back().id, position);
            return;
        case SDL_FINGERMOTION:
            if (known) input_.moveTouch(known->id, position);
            return;
        case SDL_FINGERUP:
            if (!known) return;
            // The release carries no position, so the last one goes in as a move first; forget()
            // comes last because it ends the life of `known`.
            input_.moveTouch(known->id, position);
            input_.releaseTouch(known->id);
            forget(finger.touchId, finger.fingerId);
            return;
    }
}

bool WindowInput::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEMOTION:
            // Mouse events that SDL makes up from a finger: the finger itself is already fed.
            if (event.motion.which == SDL_TOUCH_MOUSEID) return true;
            input_.moveMouse(fromWindow(event.motion.x, event.motion.y));
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID) return true;
            const int button = gameButton(event.button.button);
            if (button < 0) return true;
            // On a machine with a touch screen the game follows whichever was used last.
            if (event.type == SDL_MOUSEBUTTONDOWN && touchDevice_ && fingers_.empty()) input_.setTouchSupported(false);
            const glm::vec2 position = fromWindow(event.button.x, event.button.y);
            if (event.type == SDL_MOUSEBUTTONDOWN)
                input_.pressMouse(button, position);
            else {
                // As with fingers, the move puts the release where the button really came up.
                input_.moveMouse(position);
                input_.releaseMouse(button);
            }
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: handleFinger(event.tfinger, event.type); return true;
    }
    return false;
}

}  // namespace bd
