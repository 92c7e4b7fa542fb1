#pragma once
// The page's canvas (#canvas) and its WebGL 2 context. The page lays the canvas out in CSS
// pixels; the game's screen follows that size times the device pixel ratio, capped so that a
// 3x phone draws no more than about a 2x one. The drawing buffer is that screen, or a share of
// it when frames run late (setBufferScale); the browser stretches it over the canvas.
// Browser builds only.
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace bd {

class WebCanvas {
public:
    // Sizes the drawing buffer and makes a WebGL 2 context current. "" when ready, else why not.
    std::string createContext();
    // Once per frame: true when the screen took a new size (the page was resized, turned,
    // zoomed, or moved to a screen of another pixel ratio) or the safe area changed.
    bool followPage();
    // The game's screen, in its pixels: what touches and the interface are laid out in.
    glm::ivec2 pixels() const { return pixels_; }
    // The drawing buffer: the screen times the buffer scale, stretched over the canvas.
    glm::ivec2 bufferPixels() const { return buffer_; }
    void setBufferScale(float scale);
    // The GL driver's own name (unmasked where the browser tells it), "" when it will not say.
    std::string rendererName() const;
    // The strips of the buffer a notch or a home bar covers (left, bottom, right, top).
    glm::vec4 safeInsets() const { return safeInsets_; }
    // Where the canvas is on the page, in CSS pixels: left, top, width, height.
    glm::dvec4 box() const { return box_; }
    // A phone may take the GPU away from a page (memory pressure, a long stay in the background)
    // and give it back later, empty: true once when it came back, and everything drawn with has
    // to be made again.
    bool takeRestored();

    // The context's event handlers; public for the C callbacks only.
    void setLost(bool lost);

private:
    void sizeBuffer();

    glm::ivec2 pixels_{0};
    glm::ivec2 buffer_{0};
    float bufferScale_ = 1.0f;
    glm::vec4 safeInsets_{0.0f};
    glm::dvec4 box_{0.0, 0.0, 1.0, 1.0};
    bool lost_ = false;
    bool restored_ = false;
};

}  // namespace bd
