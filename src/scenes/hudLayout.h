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

// Score: the coin counter under the day/night button, the start hint low in the middle, and
// the end panel in the centre with its two lines on top and its buttons at the bottom.
inline constexpr Placement coinLabel{{1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}, {-40.0f, -230.0f}, {400.0f, 90.0f}};
inline constexpr float coinLabelFontSize = 60.0f;
inline constexpr Placement touchToBeginLabel{{0.5f, 0.25f}, {0.5f, 0.25f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {900.0f, 120.0f}};
inline constexpr float touchToBeginFontSize = 64.0f;
inline constexpr Placement scorePanel{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {900.0f, 1000.0f}};
inline constexpr glm::vec4 scorePanelColor{0.08f, 0.08f, 0.12f, 0.85f};
inline constexpr Placement scoreLine{{0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -120.0f}, {800.0f, 120.0f}};
inline constexpr float scoreLineFontSize = 80.0f;
inline constexpr Placement bestLine{{0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -260.0f}, {800.0f, 100.0f}};
inline constexpr float bestLineFontSize = 60.0f;
// The next-level and home buttons share one place: the panel shows one of them.
inline constexpr Placement panelMainButton{{0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 300.0f}, {600.0f, 160.0f}};
inline constexpr Placement panelTutorialButton{{0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 90.0f}, {600.0f, 140.0f}};
inline constexpr float panelButtonFontSize = 60.0f;
inline constexpr glm::vec4 panelButtonTextColor{0.1f, 0.1f, 0.15f, 1.0f};

}  // namespace scenes::hud
