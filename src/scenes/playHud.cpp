// The play HUD of "gameScene". The bubble, the bars and the hand take no touches, so that a
// press over them still starts a jump; the level selection screen takes them all while open.
#include "scenes/playHud.h"

#include <string>
#include <tuple>

#include "game/GlobalGameManager.h"
#include "hud/commentsScript.h"
#include "hud/gridLayoutScript.h"
#include "hud/levelProgresionScript.h"
#include "hud/levelScreenSetupScript.h"
#include "hud/levelSelecButtonScript.h"
#include "hud/powerSliderScript.h"
#include "hud/screenSwitchScript.h"
#include "platform/anim/animator.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/screen_rect.h"
#include "platform/ui/slider.h"
#include "scenes/hudBuilder.h"
#include "scenes/hudLayout.h"

namespace scenes {
namespace {

using hud::element;
using hud::image;
using hud::label;

// A bar for showing a value only: it takes no touches.
bd::Slider& bar(bd::World& world, const char* name, bd::SceneObject& parent, const hud::Placement& place,
                glm::vec4 backColor) {
    bd::SceneObject& object = image(world, name, parent, place, backColor, hud::rounded).sceneObject();
    bd::Slider& slider = object.addComponent<bd::Slider>();
    slider.setInteractable(false);
    slider.setMinValue(0.0f);
    slider.setMaxValue(1.0f);
    return slider;
}

void buildCommentBubble(bd::World& world, bd::SceneObject& canvas) {
    // Its rectangle is placed by the component each time it shows; until then it is hidden.
    bd::SceneObject& bubble = element(world, "commentBubble", canvas, hud::fillParent);
    // Placed from the camera's view, which is the whole screen.
    bubble.getComponent<bd::ScreenRect>()->setReachesScreenEdges(true);
    bd::Animator& animator = bubble.addComponent<bd::Animator>();
    bd::Image& picture = image(world, "bubbleImage", bubble, hud::fillParent, glm::vec4(1.0f), "bubble");
    bd::Label& text = label(world, "commentText", bubble, hud::commentTextArea, hud::commentFontSize);
    text.setColor(hud::commentTextColor);

    commentsScript& comments = bubble.addComponent<commentsScript>();
    comments.commentAnimator = &animator;
    comments.myRect = bubble.getComponent<bd::ScreenRect>();
    comments.bubbleImage = &picture.sceneObject();
    comments.commentText = &text;
    bubble.setActive(false);
}

void buildBars(bd::World& world, bd::SceneObject& canvas) {
    const bool day = !GlobalGameManager::instance || GlobalGameManager::instance->isDay != 0;
    bd::Slider& progressBar = bar(world, "levelProgress", canvas, hud::levelProgressBar,
                                  day ? hud::levelProgressBackColor : hud::nightPillColor);
    // The bar's own fill is square; a rounded picture under it, cut at the value, looks better.
    progressBar.setFillColor(glm::vec4(0.0f));
    image(world, "progressFill", progressBar.sceneObject(), hud::fillParent, hud::levelProgressFillColor, hud::rounded);
    levelProgresionScript& progress = progressBar.sceneObject().addComponent<levelProgresionScript>();
    progress.slider = &progressBar;
    for (auto [name, place, color, text] :
         {std::tuple{"progressStartLevel", hud::levelProgressStart, hud::levelProgressStartColor, hud::darkTextColor},
          std::tuple{"progressEndLevel", hud::levelProgressEnd, hud::levelProgressEndColor, hud::textColor}}) {
        bd::SceneObject& end = image(world, name, canvas, place, color, hud::circle).sceneObject();
        label(world, "caption", end, hud::fillParent, hud::levelProgressEndFontSize).setColor(text);
    }

    bd::Slider& powerBar =
        bar(world, "powerSlider", canvas, hud::powerSliderBar, day ? hud::powerSliderBackColor : hud::nightPillColor);
    // Empty shows green; the glide recolours the fill as it goes.
    powerBar.setFillColor(glm::vec4(0.0f));
    bd::Image& fill =
        image(world, "fillImage", powerBar.sceneObject(), hud::fillParent, {0.048f, 0.95f, 0.048f, 1.0f}, hud::rounded);
    powerSliderScript& power = powerBar.sceneObject().addComponent<powerSliderScript>();
    power.slider = &powerBar;
    power.fillImage = &fill;
}

// One level's button: a locked look, and an unlocked one with the number and the best score.
bd::SceneObject& buildLevelButton(bd::World& world) {
    bd::SceneObject& root = world.createObject("levelSelectionItem");
    bd::ScreenRect& rect = root.addComponent<bd::ScreenRect>();
    rect.setSizeDelta(hud::levelCellSize);
    bd::Image& face = root.addComponent<bd::Image>();
    face.setColor(hud::buttonColor);
    face.setPicture(hud::rounded);
    bd::Button& button = root.addComponent<bd::Button>();

    bd::SceneObject& locked = element(world, "lockedLevelView", root, hud::fillParent);
    image(world, "lockedFace", locked, hud::fillParent, hud::levelLockedFaceColor, hud::rounded);
    image(world, "lock", locked, hud::levelLock, hud::levelLockedColor, "lock");
    bd::SceneObject& current =
        image(world, "currentLevelMark", root, hud::fillParent, hud::currentLevelColor, hud::rounded).sceneObject();
    current.setActive(false);
    bd::SceneObject& unlocked = element(world, "unlockeLevelView", root, hud::fillParent);
    bd::Label& number = label(world, "numberView", unlocked, hud::levelNumberView, hud::levelNumberFontSize);
    number.setColor(hud::panelButtonTextColor);
    bd::Label& best = label(world, "bestScoreLabel", unlocked, hud::levelBestScore, hud::levelBestScoreFontSize);
    best.setColor(hud::panelButtonTextColor);
    unlocked.setActive(false);

    levelSelecButtonScript& script = root.addComponent<levelSelecButtonScript>();
    script.buttonComponent = &button;
    script.lockedLevelView = &locked;
    script.currentLevelMark = &current;
    script.unlockeLevelView = &unlocked;
    script.numberView = &number;
    script.bestScoreLabel = &best.sceneObject();
    return root;
}

// Back and on, with the page's number between them, in the look of the screen's close button.
void buildPageButtons(bd::World& world, bd::SceneObject& screen, levelScreenSetupScript& setup) {
    bd::SceneObject& row = element(world, "levelPages", screen, hud::levelPages);
    for (auto [name, place, caption, field] :
         {std::tuple{"previousPageBtn", hud::previousPageButton, hud::previousPageCaption, &setup.previousPageBtn},
          std::tuple{"nextPageBtn", hud::nextPageButton, hud::nextPageCaption, &setup.nextPageBtn}}) {
        bd::Button& button = hud::button(world, name, row, place);
        label(world, "caption", button.sceneObject(), hud::fillParent, hud::pageButtonFontSize, caption)
            .setColor(hud::panelButtonTextColor);
        *field = &button;
    }
    setup.pageLabel = &label(world, "pageLabel", row, hud::pageNumber, hud::pageNumberFontSize);
}

void buildLevelSelection(bd::World& world, bd::SceneObject& canvas) {
    // A canvas of its own, above the HUD, so it covers the game and every other button.
    bd::SceneObject& screen = world.createObject("levelSelectionCanvas");
    bd::Canvas& screenCanvas = screen.addComponent<bd::Canvas>();
    screenCanvas.setSortOrder(hud::levelSelectionSortOrder);
    bd::Image& background =
        image(world, "levelSelectionBackground", screen, hud::fillParent, hud::levelSelectionBackColor);
    background.setRaycastTarget(true);
    background.sceneObject().getComponent<bd::ScreenRect>()->setReachesScreenEdges(true);  // under the notch too
    label(world, "levelSelectionTitle", screen, hud::levelSelectionTitle, hud::levelSelectionTitleFontSize,
          "SELECT LEVEL");
    bd::SceneObject& close = element(world, "levelSelectionCloseBtn", screen, hud::levelSelectionCloseButton);
    bd::Image& closeFace = close.addComponent<bd::Image>();
    closeFace.setColor(hud::buttonColor);
    closeFace.setPicture(hud::rounded);
    bd::Button& closeButton = close.addComponent<bd::Button>();
    label(world, "caption", close, hud::fillParent, hud::levelSelectionCloseFontSize, "X")
        .setColor(hud::panelButtonTextColor);

    bd::SceneObject& grid = element(world, "levelGrid", screen, hud::levelGrid);
    gridLayoutScript& layout = grid.addComponent<gridLayoutScript>();
    layout.columns = hud::levelGridColumns;
    layout.cellSize = hud::levelCellSize;
    layout.spacing = hud::levelCellSpacing;
    levelScreenSetupScript& setup = grid.addComponent<levelScreenSetupScript>();
    setup.levelSelectionCanvas = &screen;
    setup.levelSelectionItem = bd::ObjectTemplate{"levelSelectionItem", 0,
                                                  [](bd::World& w) -> bd::SceneObject& { return buildLevelButton(w); }};
    setup.MainCanvas = &canvas;
    setup.levelsPerPage = hud::levelsPerPage;
    // A folder of more levels than a page: the page buttons under the grid.
    if (GlobalGameManager::instance && GlobalGameManager::instance->totalLevelsNumber > hud::levelsPerPage)
        buildPageButtons(world, screen, setup);
    // The grid is built when the screen first opens, from the progress of that moment.
    screen.setActive(false);

    screenSwitchScript& opener = world.createObject("levelSelectionSwitch").addComponent<screenSwitchScript>();
    opener.screen = &screen;
    closeButton.onClick.subscribe<&screenSwitchScript::hide>(&opener);
    if (bd::SceneObject* openButton = canvas.findChild("levelSelectionBtn"))
        if (auto* button = openButton->getComponent<bd::Button>())
            button->onClick.subscribe<&screenSwitchScript::show>(&opener);
}

}  // namespace

void buildPlayHud(bd::World& world, bd::SceneObject& canvas) {
    buildBars(world, canvas);
    bd::SceneObject& hand =
        image(world, "bottomHand", canvas, hud::bottomHand, hud::handRingColor, hud::circle).sceneObject();
    image(world, "finger", hand, hud::handFinger, hud::handFingerColor, hud::circle);
    buildLevelSelection(world, canvas);
    // Last, so that it is drawn over the rest of the HUD.
    buildCommentBubble(world, canvas);
}

}  // namespace scenes
