#pragma once
// Which interface elements lie under a screen point. Only raycast targets that are active
// and enabled, on an enabled canvas, count.
#include <vector>

#include <glm/vec2.hpp>

namespace bd {

class Button;
class UiElement;
class World;

// Bottom first: canvases by sort order, then each tree in drawing order (parents before
// children, earlier siblings before later ones).
std::vector<UiElement*> elementsAt(const World& world, glm::vec2 screenPoint);
bool isPointerOverElement(const World& world, glm::vec2 screenPoint);
// The button that owns the topmost element under the point (the element's object or one
// above it, up to its canvas); null when that element belongs to no button.
Button* buttonAt(const World& world, glm::vec2 screenPoint);

}  // namespace bd
