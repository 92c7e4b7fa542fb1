#pragma once
// The interface parts of one world, kept as they come and go, so that the painter, the pointer
// and the scripts find them without walking the scene: every canvas from its creation to its
// destruction, the active canvases in the order they came to life, and the active elements.
#include <vector>

namespace bd {

class Canvas;
class UiElement;
class World;

class InterfaceRegistry {
public:
    // Null while the world has no interface.
    static const InterfaceRegistry* find(const World& world);
    static InterfaceRegistry& of(const World& world);

    const std::vector<Canvas*>& canvases() const { return canvases_; }
    const std::vector<Canvas*>& activeCanvases() const { return activeCanvases_; }
    // Active and enabled elements, in no particular order.
    const std::vector<UiElement*>& elements() const { return elements_; }

    void created(Canvas& canvas);
    void destroyed(Canvas& canvas);
    void activated(Canvas& canvas);
    void deactivated(Canvas& canvas);
    void activated(UiElement& element);
    void deactivated(UiElement& element);

    // The registry goes when the last part of its world has gone.
    static void dropIfEmpty(const World& world);

private:
    std::vector<Canvas*> canvases_;
    std::vector<Canvas*> activeCanvases_;
    std::vector<UiElement*> elements_;
};

}  // namespace bd
