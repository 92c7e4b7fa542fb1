#pragma once
// The page around the canvas: whether it is on show (a hidden page pauses the game), the F3 key
// of the statistics overlay, the notices the page waits for and what its address asks for.
// Browser builds only.
#include <string>

#include <glm/vec3.hpp>

namespace bd {

class WebPage {
public:
    WebPage() = default;
    ~WebPage();
    WebPage(const WebPage&) = delete;
    WebPage& operator=(const WebPage&) = delete;

    void listen();
    // Another tab, a minimised browser, a locked phone.
    bool hidden() const { return hidden_; }
    // True once per press of F3.
    bool takeOverlayToggled();

    // Raises the DOM event "boxdive:NAME" on the window, with detail as its detail (JSON text).
    static void notify(const std::string& name, const std::string& detail = "null");
    // Whether the page's address asks for one of the page's own ways of running, which are no
    // options of the command line (web/boxdive-page.js): "fixedFrameTime", "keepTrace".
    static bool asks(const char* what);
    // The page's backdrop beside the game's view (a landscape screen's sides): the sky's colours,
    // overhead and at the horizon (0..1), as CSS variables the page's style reads.
    static void setBackdrop(glm::vec3 top, glm::vec3 bottom);

    // The page's event handlers; public for the C callbacks only.
    void setHidden(bool hidden) { hidden_ = hidden; }
    void toggleOverlay() { overlayToggled_ = !overlayToggled_; }

private:
    bool listening_ = false;
    bool hidden_ = false;
    bool overlayToggled_ = false;
};

}  // namespace bd
