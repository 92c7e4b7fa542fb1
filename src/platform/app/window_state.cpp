/*
 * Turns SDL events into flags for the run to read. A quit request stays set; hidden, minimised and
 * lost focus are each undone by their opposite event; a resize and the two key toggles wait until
 * they are taken.
 */
#include "platform/app/window_state.h"

#include <utility>

namespace bd {

void WindowState::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT: quit_ = true; return;
        case SDL_KEYDOWN:
            // A held key sends repeats; without this, holding F3 would keep flipping the overlay.
            if (event.key.repeat) return;
            if (event.key.keysym.sym == SDLK_ESCAPE) quit_ = true;
            // Flipped, not set: two presses before the flag is taken cancel out.
            if (event.key.keysym.sym == SDLK_F3) overlayToggled_ = !overlayToggled_;
            if (event.key.keysym.sym == SDLK_F11) fullscreenToggled_ = !fullscreenToggled_;
            return;
        case SDL_WINDOWEVENT: break;
        default: return;
    }
    switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: quit_ = true; return;
        case SDL_WINDOWEVENT_HIDDEN: hidden_ = true; return;
        case SDL_WINDOWEVENT_SHOWN: hidden_ = false; return;
        case SDL_WINDOWEVENT_MINIMIZED: minimised_ = true; return;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: minimised_ = false; return;
        case SDL_WINDOWEVENT_FOCUS_LOST: focusLost_ = true; return;
        case SDL_WINDOWEVENT_FOCUS_GAINED: focusLost_ = false; return;
        case SDL_WINDOWEVENT_SIZE_CHANGED: resized_ = true; return;
    }
}

// Several size changes before this call count as one.
bool WindowState::takeResized() { return std::exchange(resized_, false); }

bool WindowState::takeOverlayToggled() { return std::exchange(overlayToggled_, false); }

bool WindowState::takeFullscreenToggled() { return std::exchange(fullscreenToggled_, false); }

}  // namespace bd
