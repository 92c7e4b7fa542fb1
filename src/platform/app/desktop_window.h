#pragma once
// The desktop's window with a GLES 3.0 context current on it.
#include <string>

#include <glm/vec2.hpp>

struct SDL_Window;

namespace bd {

class DesktopWindow {
public:
    static constexpr glm::ivec2 defaultSize{540, 960};

    DesktopWindow() = default;
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // "" when the window is up with its context current, else why not (one line).
    std::string open(const std::string& title, glm::ivec2 size, bool fullscreen);

    glm::ivec2 windowSize() const;      // in the units of mouse events
    glm::ivec2 drawablePixels() const;  // the framebuffer
    // Whether presenting waits for the display's refresh; when not, the caller paces itself.
    bool vsync() const { return vsync_; }
    // Full screen at the desktop's own mode (F11), or back to the window; the size changes
    // come as the window's resize events.
    bool fullscreen() const;
    void setFullscreen(bool on);
    void present();

private:
    // Why there is no display to open a window on; "" when there is one.
    static std::string displayMissing();
    void close();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool vsync_ = false;
};

}  // namespace bd
