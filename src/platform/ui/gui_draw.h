#pragma once
// One solid rectangle of the immediate-mode pass, in its final colour.
#include <glm/vec4.hpp>

#include "platform/ui/rect.h"

namespace bd {

struct GuiDraw {
    Rect rect;
    glm::vec4 color{1.0f};
    bool operator==(const GuiDraw&) const = default;
};

}  // namespace bd
