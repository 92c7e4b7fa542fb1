#pragma once
// Turns the page's touch and mouse events into the game's input, in the screen space of
// scripts: drawing-buffer pixels, origin bottom left. Only the first finger plays, as on a
// phone; the others are ignored until it lifts. On a touch screen the left mouse button plays
// that finger as well, since the game then reads fingers only. Browser builds only.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace bd {

class Input;

class WebPointer {
public:
    explicit WebPointer(Input& input) : input_(input) {}
    ~WebPointer();
    WebPointer(const WebPointer&) = delete;
    WebPointer& operator=(const WebPointer&) = delete;

    // Before the game's scenes come up. Starts listening to the canvas (touches, mouse presses) and the window (mouse
    // moves and releases, which may happen off the canvas). The events' default actions (scrolling, zooming, the mouse
    // events a browser makes up from a touch) are prevented.
    void listen();
    // Where the canvas is on the page (CSS pixels: left, top, width, height) and its pixels.
    void setCanvas(glm::dvec4 box, glm::ivec2 pixels);

    // The page's event handlers; public for the C callbacks only.
    void touch(int type, long identifier, double clientX, double clientY);
    bool mouse(int type, int button, double clientX, double clientY);

private:
    // The page's handlers on (this) or off (null).
    static void setHandlers(WebPointer* self);
    glm::vec2 toScreen(double clientX, double clientY) const;

    Input& input_;
    glm::dvec4 box_{0.0, 0.0, 1.0, 1.0};
    glm::ivec2 pixels_{1};
    bool listening_ = false;
    bool touchScreen_ = false;
    bool fingerDown_ = false;
    long finger_ = 0;           // the browser's identifier of the finger that plays
    bool mouseFinger_ = false;  // the left button holds the finger down
    unsigned held_ = 0;         // mouse buttons pressed on the canvas, by game button bit
};

}  // namespace bd
