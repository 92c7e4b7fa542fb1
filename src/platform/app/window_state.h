#pragma once
// What the window's own events mean for the run: quit, pause, a new size, the statistics overlay,
// full screen (F11).
#include <SDL2/SDL_events.h>

namespace bd {

class WindowState {
public:
    void handle(const SDL_Event& event);

    bool quitRequested() const { return quit_; }
    // No frames run while the window is hidden, minimised or has lost the focus.
    bool paused() const { return hidden_ || minimised_ || focusLost_; }
    // Each returns true once per change, then false until the next one.
    bool takeResized();
    bool takeOverlayToggled();
    bool takeFullscreenToggled();

private:
    bool quit_ = false;
    bool hidden_ = false;
    bool minimised_ = false;
    // Only a focus that was lost pauses: a window that never had it (no window manager) plays.
    bool focusLost_ = false;
    bool resized_ = false;
    bool overlayToggled_ = false;
    bool fullscreenToggled_ = false;
};

}  // namespace bd
