#pragma once
// The root of an interface tree. Layout values below it are in reference pixels; the scale
// factor turns them into screen pixels for the actual screen.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/core/component.h"
#include "platform/ui/rect.h"

namespace bd {

class World;

enum class CanvasScaleMode {
    matchWidth,   // scale = screen width / reference width
    matchHeight,  // scale = screen height / reference height
    fitInside,    // the smaller of the two: the whole reference layout stays on screen
};

class Canvas : public Component {
public:
    void onCreated() override;
    void onActivated() override;
    void onDeactivated() override;
    void onDestroyed() override;
    glm::vec2 referenceResolution() const { return referenceResolution_; }
    void setReferenceResolution(glm::vec2 resolution);
    glm::vec2 screenSize() const { return screenSize_; }
    void setScreenSize(glm::vec2 size);
    CanvasScaleMode scaleMode() const { return scaleMode_; }
    void setScaleMode(CanvasScaleMode mode) { scaleMode_ = mode; }
    float scaleFactor() const;
    // Where the layout goes: the screen less the strips a notch and a home bar cover.
    Rect screenRect() const;
    Rect wholeScreenRect() const { return {0.0f, 0.0f, screenSize_.x, screenSize_.y}; }
    // Left, bottom, right, top, in screen pixels; never more than the screen.
    glm::vec4 safeInsets() const { return safeInsets_; }
    void setSafeInsets(glm::vec4 insets);

    // Canvases with a higher order are on top, for drawing and for the pointer.
    int sortOrder() const { return sortOrder_; }
    void setSortOrder(int order) { sortOrder_ = order; }

private:
    glm::vec2 referenceResolution_{1080.0f, 1920.0f};
    glm::vec2 screenSize_{1080.0f, 1920.0f};
    glm::vec4 safeInsets_{0.0f};
    CanvasScaleMode scaleMode_ = CanvasScaleMode::fitInside;
    int sortOrder_ = 0;
};

// Tells every canvas of the world, active or not, the size of the screen, in creation order.
void setScreenSizeOfCanvases(World& world, glm::vec2 size);
// The same for the safe area's insets.
void setSafeInsetsOfCanvases(World& world, glm::vec4 insets);

}  // namespace bd
