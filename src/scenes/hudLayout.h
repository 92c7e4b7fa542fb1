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

// The palette: white type on soft dark pills over the sky, one warm accent for what to press.
inline constexpr glm::vec4 textColor{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr glm::vec4 darkTextColor{0.12f, 0.13f, 0.22f, 1.0f};
inline constexpr glm::vec4 pillColor{0.06f, 0.07f, 0.16f, 0.55f};
// By night a dark pill would vanish into the sky: a light one carries the white type.
inline constexpr glm::vec4 nightPillColor{0.55f, 0.62f, 0.95f, 0.30f};
inline constexpr glm::vec4 accentColor{1.0f, 0.55f, 0.24f, 1.0f};
inline constexpr glm::vec4 coinColor{1.0f, 0.80f, 0.16f, 1.0f};
// Any picture name draws a rounded shape of its colour.
inline constexpr const char* rounded = "rounded";

inline constexpr Placement levelLabel{{0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -70.0f}, {300.0f, 110.0f}};
inline constexpr float levelLabelFontSize = 70.0f;
inline constexpr Placement dayNightButton{{1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}, {-40.0f, -60.0f}, {150.0f, 150.0f}};
inline constexpr float dayNightFontSize = 38.0f;
// The sound switch: a pill under the level selection button, across from the coin counter.
inline constexpr Placement muteButton{{0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 1.0f}, {40.0f, -262.0f}, {190.0f, 90.0f}};
inline constexpr float muteFontSize = 38.0f;
inline constexpr const char* soundOnCaption = "SOUND";
inline constexpr const char* mutedCaption = "MUTED";
inline constexpr Placement levelSelectionButton{
    {0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 1.0f}, {40.0f, -60.0f}, {150.0f, 150.0f}};
inline constexpr glm::vec4 buttonColor{1.0f, 1.0f, 1.0f, 0.92f};
// The day/night button shows the look a tap brings: a night-blue button by day, a sunny one
// by night.
inline constexpr glm::vec4 toNightButtonColor{0.16f, 0.19f, 0.42f, 1.0f};
inline constexpr glm::vec4 toDayButtonColor{1.0f, 0.82f, 0.32f, 1.0f};
// The level selection button's picture: a three by three grid of little tiles.
inline constexpr float levelIconTile = 30.0f;
inline constexpr float levelIconGap = 12.0f;

// Score: the coin counter under the day/night button, the start hint low in the middle, and
// the end panel in the centre with its two lines on top and its buttons at the bottom.
// The coin counter: a pill with a coin at its left and the number right of it.
inline constexpr Placement coinCounter{{1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}, {-40.0f, -262.0f}, {300.0f, 90.0f}};
inline constexpr Placement coinIcon{{0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.5f}, {14.0f, 0.0f}, {62.0f, 62.0f}};
// From just right of the coin to a little inside the pill's right end.
inline constexpr Placement coinLabel{{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {35.0f, 0.0f}, {-102.0f, 0.0f}};
inline constexpr float coinLabelFontSize = 52.0f;
// A level that cannot be read: a notice in the lower half, below the character, in place of
// the start hint.
inline constexpr Placement unreadableLevelNotice{
    {0.5f, 0.3f}, {0.5f, 0.3f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {1000.0f, 400.0f}};
inline constexpr Placement unreadableLevelTitle{
    {0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -45.0f}, {960.0f, 90.0f}};
inline constexpr float unreadableLevelTitleFontSize = 56.0f;
// The plain lines under the title, top to bottom.
inline constexpr float unreadableLevelFirstLineY = -165.0f;
inline constexpr float unreadableLevelLineStep = 72.0f;
inline constexpr glm::vec2 unreadableLevelLineSize{960.0f, 64.0f};
inline constexpr float unreadableLevelLineFontSize = 41.0f;
inline constexpr glm::vec4 unreadableLevelNoticeColor{0.08f, 0.09f, 0.18f, 0.82f};
inline constexpr Placement touchToBeginLabel{
    {0.5f, 0.25f}, {0.5f, 0.25f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {760.0f, 130.0f}};
inline constexpr float touchToBeginFontSize = 66.0f;
inline constexpr glm::vec4 touchToBeginBackColor{0.08f, 0.09f, 0.18f, 0.55f};
inline constexpr glm::vec4 touchToBeginNightBackColor{0.45f, 0.52f, 0.95f, 0.42f};
inline constexpr Placement scorePanel{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {860.0f, 900.0f}};
inline constexpr glm::vec4 scorePanelColor{0.10f, 0.11f, 0.22f, 0.97f};
// The headline over the score: the moment of a level done.
inline constexpr Placement panelHeadline{{0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {760.0f, 150.0f}};
inline constexpr float panelHeadlineFontSize = 72.0f;
inline constexpr const char* panelHeadlineText = "LEVEL COMPLETE";
inline constexpr glm::vec4 panelHeadlineBackColor = accentColor;
inline constexpr Placement scoreLine{{0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -130.0f}, {800.0f, 160.0f}};
inline constexpr float scoreLineFontSize = 100.0f;
inline constexpr Placement bestLine{{0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -290.0f}, {800.0f, 90.0f}};
// Shown on the panel when this run set the level's best.
inline constexpr Placement newBestBadge{{0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -384.0f}, {400.0f, 76.0f}};
inline constexpr float newBestFontSize = 44.0f;
inline constexpr const char* newBestText = "NEW BEST!";
inline constexpr glm::vec4 newBestColor = coinColor;
inline constexpr float bestLineFontSize = 56.0f;
inline constexpr glm::vec4 bestLineColor{0.80f, 0.83f, 0.95f, 1.0f};
// The next-level and home buttons share one place: the panel shows one of them.
inline constexpr Placement panelMainButton{{0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 250.0f}, {660.0f, 180.0f}};
inline constexpr Placement panelTutorialButton{
    {0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 80.0f}, {440.0f, 120.0f}};
inline constexpr float panelButtonFontSize = 72.0f;
inline constexpr float panelSmallButtonFontSize = 46.0f;
inline constexpr glm::vec4 panelButtonTextColor = darkTextColor;

// Play: the progress bar under the level label, the power bar low on the screen, the hand
// hint under the start hint. The comment bubble places and sizes itself over the character.
inline constexpr Placement fillParent{{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f}};
inline constexpr Placement levelProgressBar{{0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -200.0f}, {500.0f, 34.0f}};
inline constexpr glm::vec4 levelProgressBackColor{0.08f, 0.09f, 0.18f, 0.30f};
inline constexpr glm::vec4 levelProgressFillColor{1.0f, 1.0f, 1.0f, 0.95f};
// The level being played at the bar's left end, the next one at its right.
inline constexpr Placement levelProgressStart{
    {0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 0.5f}, {-262.0f, -217.0f}, {76.0f, 76.0f}};
inline constexpr Placement levelProgressEnd{
    {0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 0.5f}, {262.0f, -217.0f}, {76.0f, 76.0f}};
inline constexpr float levelProgressEndFontSize = 40.0f;
inline constexpr glm::vec4 levelProgressStartColor{1.0f, 1.0f, 1.0f, 0.95f};
inline constexpr glm::vec4 levelProgressEndColor = accentColor;
// Round: a rounded picture's corners are a quarter of its side, so a circle asks for more.
inline constexpr const char* circle = "circle";
inline constexpr Placement powerSliderBar{{0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 110.0f}, {620.0f, 46.0f}};
inline constexpr glm::vec4 powerSliderBackColor{0.08f, 0.09f, 0.18f, 0.40f};
// The hand hint: a fingertip pressing on a soft round spot, under the start hint.
inline constexpr Placement bottomHand{{0.5f, 0.25f}, {0.5f, 0.25f}, {0.5f, 1.0f}, {0.0f, -100.0f}, {120.0f, 120.0f}};
inline constexpr glm::vec4 handRingColor{1.0f, 1.0f, 1.0f, 0.45f};
inline constexpr Placement handFinger{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {56.0f, 150.0f}};
inline constexpr glm::vec4 handFingerColor{1.0f, 0.93f, 0.86f, 1.0f};
inline constexpr Placement commentTextArea{{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {-56.0f, -30.0f}};
inline constexpr float commentFontSize = 32.0f;
inline constexpr glm::vec4 commentTextColor{0.1f, 0.1f, 0.15f, 1.0f};

// Level selection: a screen over everything, a title, a close button and the grid of levels,
// three to a row.
inline constexpr int levelSelectionSortOrder = 10;
inline constexpr glm::vec4 levelSelectionBackColor{0.10f, 0.11f, 0.22f, 0.96f};
inline constexpr Placement levelSelectionTitle{
    {0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -60.0f}, {700.0f, 130.0f}};
inline constexpr float levelSelectionTitleFontSize = 80.0f;
inline constexpr Placement levelSelectionCloseButton{
    {1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}, {-40.0f, -60.0f}, {150.0f, 150.0f}};
inline constexpr float levelSelectionCloseFontSize = 80.0f;
inline constexpr Placement levelGrid{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, -60.0f}, {900.0f, 1220.0f}};
inline constexpr int levelGridColumns = 3;
// A page of the grid: four rows of three. More levels than a page turn pages, with a row of
// page buttons under the grid: back, the page's number, on.
inline constexpr int levelsPerPage = levelGridColumns * 4;
inline constexpr Placement levelPages{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 1.0f}, {0.0f, -715.0f}, {900.0f, 130.0f}};
inline constexpr Placement previousPageButton{{0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.0f}, {260.0f, 130.0f}};
inline constexpr Placement nextPageButton{{1.0f, 0.5f}, {1.0f, 0.5f}, {1.0f, 0.5f}, {0.0f, 0.0f}, {260.0f, 130.0f}};
inline constexpr Placement pageNumber{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {320.0f, 130.0f}};
inline constexpr float pageButtonFontSize = 80.0f;
inline constexpr float pageNumberFontSize = 60.0f;
inline constexpr const char* previousPageCaption = "<";
inline constexpr const char* nextPageCaption = ">";
inline constexpr glm::vec2 levelCellSize{260.0f, 260.0f};
inline constexpr glm::vec2 levelCellSpacing{60.0f, 60.0f};
inline constexpr Placement levelNumberView{{0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -25.0f}, {240.0f, 140.0f}};
inline constexpr float levelNumberFontSize = 110.0f;
inline constexpr Placement levelBestScore{{0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 25.0f}, {240.0f, 70.0f}};
inline constexpr float levelBestScoreFontSize = 44.0f;
inline constexpr Placement levelLock{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {140.0f, 140.0f}};
inline constexpr glm::vec4 levelLockedColor{0.45f, 0.47f, 0.58f, 1.0f};
inline constexpr glm::vec4 levelLockedFaceColor{0.78f, 0.80f, 0.88f, 0.55f};
// The level now chosen: its tile in the accent colour.
inline constexpr glm::vec4 currentLevelColor = accentColor;

}  // namespace scenes::hud
