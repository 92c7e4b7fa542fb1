#pragma once
// The level map's layout and the colours it adds to the game's own (palette, sky, sticks,
// coins, floor). The tower is cut into its 100-unit sets, laid side by side like the columns
// of a page, six to a row: the longest shipped level fits a 1080 x 1920 screen whole.
#include <glm/vec4.hpp>

namespace scenes::levelMap {

inline constexpr float pixelsPerUnit = 6.0f;
inline constexpr float halfWidth = 11.0f;  // world x shown either side of the axis
inline constexpr int heightsMargin = 44;   // left of each panel, for the height labels
inline constexpr int panelGap = 4;
inline constexpr int panelsPerRow = 6;
inline constexpr int panelHeader = 22;  // "set 3 · streamed"
inline constexpr int panelFooter = 8;
inline constexpr int titleHeight = 40;
inline constexpr int legendHeight = 84;
inline constexpr int minimumWidth = 700;  // room for the legend
inline constexpr int mostSets = 60;       // taller towers would make pictures of many megabytes

inline constexpr float labelSize = 14.0f;
inline constexpr float titleSize = 24.0f;

inline constexpr float stripThickness = 1.0f;  // a platform's strip, in world units
inline constexpr float stickWidth = 0.8f;      // a stick drawn upright on its box
inline constexpr float stickHeight = 1.1f;

struct Look {
    glm::vec4 panel;  // a set's band, over the sky
    glm::vec4 text;
    glm::vec4 faint;  // ticks, outlines, coins never laid out
    glm::vec4 path;   // a moving group's course
    glm::vec4 wall;
    glm::vec4 start;        // the character where the level begins
    glm::vec4 unreachable;  // a veil over what the character never reaches
};

inline constexpr Look dayLook{{1.0f, 1.0f, 1.0f, 0.35f},   {0.12f, 0.14f, 0.20f, 1.0f}, {0.12f, 0.14f, 0.20f, 0.35f},
                              {0.85f, 0.30f, 0.05f, 0.9f}, {0.20f, 0.25f, 0.45f, 0.9f}, {1.0f, 1.0f, 1.0f, 1.0f},
                              {0.12f, 0.14f, 0.20f, 0.25f}};
inline constexpr Look nightLook{{1.0f, 1.0f, 1.0f, 0.06f},  {0.88f, 0.88f, 0.92f, 1.0f}, {0.88f, 0.88f, 0.92f, 0.35f},
                                {1.0f, 0.60f, 0.20f, 0.9f}, {0.60f, 0.75f, 1.0f, 0.9f},  {1.0f, 1.0f, 1.0f, 1.0f},
                                {0.0f, 0.0f, 0.0f, 0.45f}};

}  // namespace scenes::levelMap
