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

// Play: the progress bar under the level label, the power bar low on the screen, the hand
// hint under the start hint. The comment bubble places and sizes itself over the character.
inline constexpr Placement fillParent{{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f}};
inline constexpr Placement levelProgressBar{{0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -190.0f}, {720.0f, 36.0f}};
inline constexpr glm::vec4 levelProgressBackColor{1.0f, 1.0f, 1.0f, 0.3f};
inline constexpr glm::vec4 levelProgressFillColor{1.0f, 1.0f, 1.0f, 0.9f};
inline constexpr Placement powerSliderBar{{0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 120.0f}, {600.0f, 44.0f}};
inline constexpr glm::vec4 powerSliderBackColor{0.0f, 0.0f, 0.0f, 0.35f};
inline constexpr Placement bottomHand{{0.5f, 0.25f}, {0.5f, 0.25f}, {0.5f, 1.0f}, {60.0f, -90.0f}, {180.0f, 180.0f}};
inline constexpr Placement commentTextArea{{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {-24.0f, -12.0f}};
inline constexpr float commentFontSize = 26.0f;
inline constexpr glm::vec4 commentTextColor{0.1f, 0.1f, 0.15f, 1.0f};

// Level selection: a screen over everything, a title, a close button and the grid of levels,
// three to a row.
inline constexpr int levelSelectionSortOrder = 10;
inline constexpr glm::vec4 levelSelectionBackColor{0.08f, 0.08f, 0.12f, 0.95f};
inline constexpr Placement levelSelectionTitle{{0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -60.0f}, {700.0f, 130.0f}};
inline constexpr float levelSelectionTitleFontSize = 80.0f;
inline constexpr Placement levelSelectionCloseButton{{1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}, {-40.0f, -60.0f}, {150.0f, 150.0f}};
inline constexpr float levelSelectionCloseFontSize = 80.0f;
inline constexpr Placement levelGrid{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, -60.0f}, {900.0f, 1220.0f}};
inline constexpr int levelGridColumns = 3;
inline constexpr glm::vec2 levelCellSize{260.0f, 260.0f};
inline constexpr glm::vec2 levelCellSpacing{60.0f, 60.0f};
inline constexpr Placement levelNumberView{{0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -25.0f}, {240.0f, 140.0f}};
inline constexpr float levelNumberFontSize = 110.0f;
inline constexpr Placement levelBestScore{{0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 25.0f}, {240.0f, 70.0f}};
inline constexpr float levelBestScoreFontSize = 44.0f;
inline constexpr Placement levelLock{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {140.0f, 140.0f}};
inline constexpr glm::vec4 levelLockedColor{0.45f, 0.45f, 0.5f, 0.85f};

}  // namespace scenes::hud
