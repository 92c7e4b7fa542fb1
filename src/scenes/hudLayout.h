#pragma once
// Where the HUD's elements sit, in reference pixels of a 1080 x 1920 portrait canvas.
#include <glm/glm.hpp>

namespace scenes::hud {

struct Placement {
    glm::vec2 anchorMin;
    glm::vec2 anchorMax;
    glm::vec2 pivot;
    glm::vec2 position;
    glm::vec2 size;
};

inline constexpr Placement levelLabel{{0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -60.0f}, {400.0f, 110.0f}};
inline constexpr float levelLabelFontSize = 72.0f;
inline constexpr Placement dayNightButton{{1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}, {-40.0f, -60.0f}, {150.0f, 150.0f}};
inline constexpr Placement levelSelectionButton{{0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 1.0f}, {40.0f, -60.0f}, {150.0f, 150.0f}};
inline constexpr glm::vec4 buttonColor{1.0f, 1.0f, 1.0f, 0.85f};

}  // namespace scenes::hud
