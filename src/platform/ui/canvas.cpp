#include "platform/ui/canvas.h"

#include <algorithm>
#include <string>

#include "platform/core/log.h"
#include "platform/core/screen.h"
#include "platform/core/world.h"
#include "platform/ui/interface_registry.h"

namespace bd {
namespace {
bool positive(glm::vec2 v) { return v.x > 0.0f && v.y > 0.0f; }
std::string describe(glm::vec2 v) { return std::to_string(v.x) + " x " + std::to_string(v.y); }
}  // namespace

void Canvas::onCreated() {
    // A canvas starts at the size of the screen it is shown on.
    if (const Screen* screen = world().service<Screen>(); screen && positive(screen->size)) screenSize_ = screen->size;
    InterfaceRegistry::of(world()).created(*this);
}

void Canvas::onActivated() { InterfaceRegistry::of(world()).activated(*this); }
void Canvas::onDeactivated() { InterfaceRegistry::of(world()).deactivated(*this); }

void Canvas::onDestroyed() {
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

float Canvas::scaleFactor() const {
    const glm::vec2 ratio = screenSize_ / referenceResolution_;
    switch (scaleMode_) {
        case CanvasScaleMode::matchWidth: return ratio.x;
        case CanvasScaleMode::matchHeight: return ratio.y;
        case CanvasScaleMode::fitInside: break;
    }
    return std::min(ratio.x, ratio.y);
}

void setScreenSizeOfCanvases(World& world, glm::vec2 size) {
    if (const InterfaceRegistry* registry = InterfaceRegistry::find(world))
        for (Canvas* canvas : registry->canvases()) canvas->setScreenSize(size);
}

}  // namespace bd
