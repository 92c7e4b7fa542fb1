#include "platform/app/desktop_window.h"

#include <cstdlib>

#include <SDL2/SDL.h>

namespace bd {
namespace {

bool envSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

std::string sdlError(const std::string& what) { return what + ": " + SDL_GetError(); }

}  // namespace

DesktopWindow::~DesktopWindow() { close(); }

std::string DesktopWindow::displayMissing() {
    // SDL would otherwise settle for its offscreen driver and show nothing. A driver named
    // outright (a console's kmsdrm, say) is the user's choice.
    if (envSet("SDL_VIDEODRIVER") || envSet("DISPLAY") || envSet("WAYLAND_DISPLAY")) return {};
    return "no display (DISPLAY and WAYLAND_DISPLAY are not set)";
}

std::string DesktopWindow::open(const std::string& title, glm::ivec2 size, bool fullscreen) {
    close();
    if (std::string missing = displayMissing(); !missing.empty()) return missing;
    // One finger plays: the click that gives the window the focus is also the first press,
    // not something to swallow (SDL's X11 backend drops it otherwise, when both come together).
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return sdlError("no display (SDL video)");

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    // One sample: the renderer multisamples the view itself, when the frames leave room for it.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        // Made at the display's size from the start: with no window manager to apply the
        // fullscreen state, SDL would report that size for a window still at the other one.
        if (SDL_DisplayMode mode; SDL_GetDesktopDisplayMode(0, &mode) == 0) size = {mode.w, mode.h};
    }
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y, flags);
    if (!window_) {
        std::string why = sdlError("cannot open a window");
        close();
        return why;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        std::string why = sdlError("no GLES 3.0 context");
        close();
        return why;
    }
    vsync_ = SDL_GL_SetSwapInterval(1) == 0 && SDL_GL_GetSwapInterval() == 1;
    return {};
}

glm::ivec2 DesktopWindow::windowSize() const {
    glm::ivec2 size{0};
    if (window_) SDL_GetWindowSize(window_, &size.x, &size.y);
    return size;
}

glm::ivec2 DesktopWindow::drawablePixels() const {
    glm::ivec2 size{0};
    if (window_) SDL_GL_GetDrawableSize(window_, &size.x, &size.y);
    return size;
}

bool DesktopWindow::fullscreen() const {
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void DesktopWindow::setFullscreen(bool on) {
    if (window_ && on != fullscreen()) SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void DesktopWindow::present() {
    if (window_) SDL_GL_SwapWindow(window_);
}

void DesktopWindow::close() {
    if (context_) SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    // SDL's video stays up for the process: quitting it closes the display connection, which
    // unloads the GL driver, whose remaining blocks would then read as leaks.
    vsync_ = false;
}

}  // namespace bd
