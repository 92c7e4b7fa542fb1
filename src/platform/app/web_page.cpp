/*
 * Connects the page's browser events to flags that the run can poll, and sends notices and colours
 * back to the page. Browser callbacks receive the object as a raw pointer and only set its flags.
 * Nothing arrives until listen has registered them, and the destructor takes them away again.
 */
#ifdef __EMSCRIPTEN__
#include "platform/app/web_page.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace bd {
namespace {

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* self) {
    static_cast<WebPage*>(self)->setHidden(event->hidden != 0);
    return EM_FALSE;
}

EM_BOOL onKey(int, const EmscriptenKeyboardEvent* event, void* self) {
    if (std::strcmp(event->key, "F3") != 0) return EM_FALSE;
    // A held key sends repeats, and each would flip the flag again.
    if (!event->repeat) static_cast<WebPage*>(self)->toggleOverlay();
    // Consuming the event keeps the browser from acting on F3 itself, such as opening its search.
    return EM_TRUE;
}

// clang-format off
EM_JS(void, webNotify, (const char* name, const char* detail), {
    let value = null;
    try {
        // Detail that is not valid JSON leaves value null, and the event is still raised.
        value = JSON.parse(UTF8ToString(detail));
    } catch (e) {
    }
    window.dispatchEvent(new CustomEvent("boxdive:" + UTF8ToString(name), {detail : value}));
});

EM_JS(void, webBackdrop, (int topR, int topG, int topB, int bottomR, int bottomG, int bottomB), {
    const style = document.documentElement.style;
    style.setProperty("--sky-top", "rgb(" + topR + "," + topG + "," + topB + ")");
    style.setProperty("--sky-bottom", "rgb(" + bottomR + "," + bottomG + "," + bottomB + ")");
});

// Without a boxdivePage object on Module every question is answered with 0.
EM_JS(int, webAsks, (const char* what), {
    const asked = Module.boxdivePage || {};
    return asked[UTF8ToString(what)] ? 1 : 0;
});
// clang-format on

}  // namespace

// The callbacks hold this object's address, so they must not outlive it.
WebPage::~WebPage() {
    if (!listening_) return;
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
}

void WebPage::listen() {
    listening_ = true;
    EmscriptenVisibilityChangeEvent now;
    // The callback reports changes only, so a page that starts out hidden has to be asked for its
    // state here.
    if (emscripten_get_visibility_status(&now) == EMSCRIPTEN_RESULT_SUCCESS) hidden_ = now.hidden != 0;
    emscripten_set_visibilitychange_callback(this, EM_FALSE, onVisibility);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, onKey);
}

bool WebPage::takeOverlayToggled() { return std::exchange(overlayToggled_, false); }

void WebPage::notify(const std::string& name, const std::string& detail) { webNotify(name.c_str(), detail.c_str()); }

bool WebPage::asks(const char* what) { return webAsks(what) != 0; }

void WebPage::setBackdrop(glm::vec3 top, glm::vec3 bottom) {
    // Clamping comes before scaling, so 1.2 gives 255 and 0.5 gives 127.5, rounded to 128.
    const auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    webBackdrop(byte(top.r), byte(top.g), byte(top.b), byte(bottom.r), byte(bottom.g), byte(bottom.b));
}

}  // namespace bd
#endif
