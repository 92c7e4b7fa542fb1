/*
 * Receives DOM touch and mouse events in two C callbacks, converts each point to screen space and
 * drives Input with it. touch() and mouse() share one game finger, guarded by fingerDown_ and
 * mouseFinger_, so whichever pressed first keeps it until it lifts. touchScreen_ picks which of
 * the two paths in mouse() runs. Conversion relies on the box and pixel size last given to
 * setCanvas(), and the destructor unhooks what listen() hooked.
 */
#ifdef __EMSCRIPTEN__
#include "platform/app/web_pointer.h"

#include <emscripten/html5.h>

#include <glm/common.hpp>

#include "platform/input/input.h"

namespace bd {
namespace {

constexpr const char* canvasSelector = "#canvas";
constexpr int fingerId = 0;

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* event, void* self) {
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& t = event->touches[i];
        // The list holds the fingers that are still resting as well; just those that caused this
        // event are passed on.
        if (t.isChanged)
            static_cast<WebPointer*>(self)->touch(type, t.identifier, static_cast<double>(t.clientX),
                                                  static_cast<double>(t.clientY));
    }
    // Handled: no scrolling, no zoom, no mouse events made up from the touch.
    return EM_TRUE;
}

// The result of mouse() decides whether the browser's default action is prevented.
EM_BOOL onMouse(int type, const EmscriptenMouseEvent* event, void* self) {
    return static_cast<WebPointer*>(self)->mouse(type, event->button, static_cast<double>(event->clientX),
                                                 static_cast<double>(event->clientY))
               ? EM_TRUE
               : EM_FALSE;
}

// clang-format off
EM_JS(int, webHasTouchScreen, (), { return (navigator.maxTouchPoints || 0) > 0 || "ontouchstart" in window; });
// clang-format on

// The browser counts left, middle, right; the game left, right, middle.
int gameButton(int browserButton) {
    switch (browserButton) {
        case 0: return 0;
        case 1: return 2;
        case 2: return 1;
    }
    // Side buttons have no game button. Callers must test for -1 before using the result as a
    // shift count.
    return -1;
}

}  // namespace

WebPointer::~WebPointer() {
    if (listening_) setHandlers(nullptr);
}

void WebPointer::listen() {
    listening_ = true;
    // The game picks fingers or the mouse when its character comes up: tell it before that.
    touchScreen_ = webHasTouchScreen() != 0;
    input_.setTouchSupported(touchScreen_);
    setHandlers(this);
}

// Registering a null callback removes the handler, so the same calls serve for both on and off.
void WebPointer::setHandlers(WebPointer* self) {
    // Presses on the canvas; moves and releases anywhere, so a drag that leaves it still ends.
    const auto touch = self ? onTouch : nullptr;
    const auto mouse = self ? onMouse : nullptr;
    emscripten_set_touchstart_callback(canvasSelector, self, EM_FALSE, touch);
    emscripten_set_touchmove_callback(canvasSelector, self, EM_FALSE, touch);
    emscripten_set_touchend_callback(canvasSelector, self, EM_FALSE, touch);
    emscripten_set_touchcancel_callback(canvasSelector, self, EM_FALSE, touch);
    emscripten_set_mousedown_callback(canvasSelector, self, EM_FALSE, mouse);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_FALSE, mouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_FALSE, mouse);
}

void WebPointer::setCanvas(glm::dvec4 box, glm::ivec2 pixels) {
    box_ = box;
    pixels_ = glm::max(pixels, glm::ivec2(1));
}

glm::vec2 WebPointer::toScreen(double clientX, double clientY) const {
    // With the canvas at left 100, 400 CSS pixels wide and 800 buffer pixels wide, clientX 200
    // gives (200 - 100) * 800 / 400 = 200.
    const double x = (clientX - box_.x) * pixels_.x / box_.z;
    const double y = (clientY - box_.y) * pixels_.y / box_.w;
    // The page counts y downwards, the game upwards: 100 pixels below the top of a 600 pixel
    // buffer becomes 500.
    return {static_cast<float>(x), static_cast<float>(pixels_.y - y)};
}

void WebPointer::touch(int type, long identifier, double clientX, double clientY) {
    const glm::vec2 position = toScreen(clientX, clientY);
    switch (type) {
        case EMSCRIPTEN_EVENT_TOUCHSTART:
            // A finger means a touch screen, even where the browser did not say so.
            touchScreen_ = true;
            input_.setTouchSupported(true);
            // A further finger is dropped for good: when the first one lifts, a finger still
            // resting does not take over, it has to touch down again.
            if (fingerDown_ || mouseFinger_) return;
            fingerDown_ = true;
            finger_ = identifier;
            input_.pressTouch(fingerId, position);
            return;
        case EMSCRIPTEN_EVENT_TOUCHMOVE:
            if (fingerDown_ && identifier == finger_) input_.moveTouch(fingerId, position);
            return;
        case EMSCRIPTEN_EVENT_TOUCHEND:
        case EMSCRIPTEN_EVENT_TOUCHCANCEL:
            // Another finger lifting must not release the one that plays.
            if (!fingerDown_ || identifier != finger_) return;
            // The finger may have travelled since its last move event, so its final position goes
            // in before the release.
            input_.moveTouch(fingerId, position);
            if (type == EMSCRIPTEN_EVENT_TOUCHEND)
                input_.releaseTouch(fingerId);
            else
                input_.cancelTouch(fingerId);
            fingerDown_ = false;
            return;
    }
}

bool WebPointer::mouse(int type, int browserButton, double clientX, double clientY) {
    const glm::vec2 position = toScreen(clientX, clientY);
    const int button = gameButton(browserButton);
    // On a touch screen the game reads fingers: there the left button plays the finger too.
    if (touchScreen_) {
        switch (type) {
            case EMSCRIPTEN_EVENT_MOUSEDOWN:
                // A left press that comes while the finger is taken is ignored but still reported
                // as handled; other buttons are left to the browser.
                if (button != 0 || fingerDown_ || mouseFinger_) return button == 0;
                mouseFinger_ = true;
                input_.pressTouch(fingerId, position);
                return true;
            case EMSCRIPTEN_EVENT_MOUSEMOVE:
                if (mouseFinger_) input_.moveTouch(fingerId, position);
                return false;
            case EMSCRIPTEN_EVENT_MOUSEUP:
                if (button != 0 || !mouseFinger_) return false;
                mouseFinger_ = false;
                input_.moveTouch(fingerId, position);
                input_.releaseTouch(fingerId);
                return true;
        }
        return false;
    }
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            if (button < 0) return false;
            // One bit per game button: the browser's right button, 2, is game button 1 and sets
            // bit value 2.
            held_ |= 1u << button;
            input_.pressMouse(button, position);
            return true;
        case EMSCRIPTEN_EVENT_MOUSEMOVE: input_.moveMouse(position); return false;
        case EMSCRIPTEN_EVENT_MOUSEUP:
            // Releases arrive from the whole window, so one whose press did not begin on the
            // canvas is dropped here.
            if (button < 0 || !(held_ & (1u << button))) return false;
            held_ &= ~(1u << button);
            input_.moveMouse(position);
            input_.releaseMouse(button);
            return true;
    }
    return false;
}

}  // namespace bd
#endif
