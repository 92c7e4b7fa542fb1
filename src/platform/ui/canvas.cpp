/*
 * Holds the screen size, reference resolution and safe insets of an interface root, and derives
 * its scale factor and layout rectangle from them on request. Both sizes stay positive because the
 * setters refuse anything else, which is what lets scaleFactor divide without a test. The
 * lifecycle hooks mirror the canvas's state into the world's InterfaceRegistry, through which the
 * free functions reach the canvases.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <string>

#include "platform/core/log.h"
#include "platform/core/screen.h"
#include "platform/core/world.h"
#include "platform/ui/interface_registry.h"

namespace bd {
namespace {
// NaN fails these comparisons too, so it is refused like zero or a negative size.
bool positive(glm::vec2 v) { return v.x > 0.0f && v.y > 0.0f; }
std::string describe(glm::vec2 v) { return std::to_string(v.x) + " x " + std::to_string(v.y); }
}  // namespace

void Canvas::onCreated() {
    // A canvas starts at the size of the screen it is shown on.
    if (const Screen* screen = world().service<Screen>(); screen && positive(screen->size)) {
        screenSize_ = screen->size;
        safeInsets_ = screen->safeInsets;
    }
    InterfaceRegistry::of(world()).created(*this);
}

void Canvas::onActivated() { InterfaceRegistry::of(world()).activated(*this); }
void Canvas::onDeactivated() { InterfaceRegistry::of(world()).deactivated(*this); }

void Canvas::onDestroyed() {
    // The canvas must leave the lists first: dropIfEmpty erases the registry only once they are
    // all empty.
    InterfaceRegistry::of(world()).destroyed(*this);
    InterfaceRegistry::dropIfEmpty(world());
}

void Canvas::setReferenceResolution(glm::vec2 resolution) {
    if (!positive(resolution)) {
        Log::error("canvas '" + sceneObject().name() + "': reference resolution " + describe(resolution) +
                   " is not positive; kept " + describe(referenceResolution_));
        return;
    }
    referenceResolution_ = resolution;
}

void Canvas::setScreenSize(glm::vec2 size) {
    if (!positive(size)) {
        Log::error("canvas '" + sceneObject().name() + "': screen size " + describe(size) + " is not positive; kept " +
                   describe(screenSize_));
        return;
    }
    screenSize_ = size;
}

Rect Canvas::screenRect() const {
    // Insets that leave no room are ignored rather than folding the layout to nothing.
    const float w = screenSize_.x - safeInsets_.x - safeInsets_.z, h = screenSize_.y - safeInsets_.y - safeInsets_.w;
    // A 1080 x 1920 screen with insets 0, 60, 0, 120 passes this test and gives a rectangle at (0,
    // 60) of 1080 x 1740.
    if (w <= 0.0f || h <= 0.0f) return wholeScreenRect();
    return {safeInsets_.x, safeInsets_.y, w, h};
}

// Negative insets become 0, so the layout never reaches past the screen's edges.
void Canvas::setSafeInsets(glm::vec4 insets) { safeInsets_ = glm::max(insets, glm::vec4(0.0f)); }

float Canvas::scaleFactor() const {
    // The whole screen counts here, not the part inside the insets. With reference 1080 x 1920 and
    // screen 1080 x 2400 the ratios are 1 and 1.25, so fitInside gives 1.
    const glm::vec2 ratio = screenSize_ / referenceResolution_;
    switch (scaleMode_) {
        case CanvasScaleMode::matchWidth: return ratio.x;
        case CanvasScaleMode::matchHeight: return ratio.y;
        case CanvasScaleMode::fitInside: break;
    }
    return std::min(ratio.x, ratio.y);
}

void setScreenSizeOfCanvases(World& world, glm::vec2 size) {
    // Looking up with find creates no registry for a world that has none.
    if (const InterfaceRegistry* registry = InterfaceRegistry::find(world))
        for (Canvas* canvas : registry->canvases()) canvas->setScreenSize(size);
}

void setSafeInsetsOfCanvases(World& world, glm::vec4 insets) {
    if (const InterfaceRegistry* registry = InterfaceRegistry::find(world))
        for (Canvas* canvas : registry->canvases()) canvas->setSafeInsets(insets);
}

}  // namespace bd
