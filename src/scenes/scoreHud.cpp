// The score keeper's part of "gameScene": the coin counter, the start hint, the end panel with
// its two lines and its buttons, and the confetti. Objects are named after the fields that
// reference them, so scripts can tap the buttons by name. The level selection and day/night
// buttons of the start screen are built with the scene; they are found here by name.
#include "game/GlobalGameManager.h"
#include "hud/ScoreManager.h"
#include "platform/core/world.h"
#include "platform/render/particle_system.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/screen_rect.h"
#include "scenes/gameScenes.h"
#include "scenes/hudBuilder.h"
#include "scenes/hudLayout.h"

namespace scenes {
namespace {

using hud::element;
using hud::label;

// A panel button: hidden until the panel shows it, unless `shown`.
bd::Button& panelButton(bd::World& world, const char* name, bd::SceneObject& panel, const hud::Placement& place,
                        const char* caption, bool shown, glm::vec4 color, glm::vec4 textColor, float fontSize) {
    bd::Button& button = hud::button(world, name, panel, place, color);
    bd::SceneObject& object = button.sceneObject();
    // The caption is a child that fills the button, so it follows the button's placement and needs
    // none of its own.
    label(world, "caption", object, hud::fillParent, fontSize, caption).setColor(textColor);
    object.setActive(shown);
    return button;
}

// A burst of paper strips falling where the level was won.
bd::SceneObject& buildConfetti(bd::World& world) {
    // Created in the world and not under the canvas, because the strips fall in the scene itself.
    bd::SceneObject& object = world.createObject("confetti");
    bd::ParticleSystem& effect = object.addComponent<bd::ParticleSystem>();
    effect.look.startColor = {1.0f, 0.85f, 0.2f, 1.0f};
    // An alpha of 0 at the end makes each strip fade out over its 2.5 seconds instead of vanishing
    // at once.
    effect.look.endColor = {0.95f, 0.3f, 0.55f, 0.0f};
    effect.look.startSize = 0.4f;
    effect.look.lifetime = 2.5f;
    effect.look.burst = 150;
    effect.look.looping = false;
    effect.look.gravity = 4.0f;
    // With no steady emission and no looping, the burst of 150 is all that one play gives.
    effect.setEmissionRate(0.0f);
    effect.setStartSpeed(12.0f);
    effect.setShapeRadius(2.0f);
    return object;
}

}  // namespace

// Builds the widgets first, then the ScoreManager that points at them, then the click handlers.
// The canvas must already hold levelSelectionBtn and dayNightBtn. buildTower looks up several of
// these objects by name, so this has to run before it, and a renamed object must be renamed there
// too.
void buildScoreHud(bd::World& world, bd::SceneObject& canvas) {
    // Day is also the choice when there is no game manager, the same rule as in buildTower, so the
    // two agree on the look.
    const bool day = !GlobalGameManager::instance || GlobalGameManager::instance->isDay != 0;
    bd::SceneObject& coinCounter = hud::image(world, "coinCounter", canvas, hud::coinCounter,
                                              day ? hud::pillColor : hud::nightPillColor, hud::rounded)
                                       .sceneObject();
    hud::image(world, "coinIcon", coinCounter, hud::coinIcon, hud::coinColor, hud::rounded);
    bd::Label& coinLabelText = label(world, "coinLabelText", coinCounter, hud::coinLabel, hud::coinLabelFontSize);
    coinLabelText.setAlignment(bd::TextAlignment::right);
    coinLabelText.setColor(hud::textColor);
    bd::Label& touchToBegin =
        label(world, "touchToBeginLabel", canvas, hud::touchToBeginLabel, hud::touchToBeginFontSize, "TOUCH TO BEGIN");
    bd::SceneObject& touchToBeginLabel = touchToBegin.sceneObject();
    // The pill sits on the label's own object, so switching that one object off hides the text and
    // its backing together.
    bd::Image& touchToBeginBack = touchToBeginLabel.addComponent<bd::Image>();
    // White type on a dark pill by day, on a light one by night.
    touchToBeginBack.setColor(day ? hud::touchToBeginBackColor : hud::touchToBeginNightBackColor);
    touchToBeginBack.setPicture(hud::rounded);

    bd::SceneObject& scorePanel =
        hud::image(world, "scorePanel", canvas, hud::scorePanel, hud::scorePanelColor, hud::rounded).sceneObject();
    bd::Label& scoreLabelText = label(world, "scoreLabelText", scorePanel, hud::scoreLine, hud::scoreLineFontSize);
    bd::Label& bestScoreLabelText =
        label(world, "bestScoreLabelText", scorePanel, hud::bestLine, hud::bestLineFontSize);
    bestScoreLabelText.setColor(hud::bestLineColor);
    // Neither switched off here nor handed to the ScoreManager, so it comes and goes with the
    // panel.
    bd::SceneObject& headline = hud::image(world, "levelCompleteHeadline", scorePanel, hud::panelHeadline,
                                           hud::panelHeadlineBackColor, hud::rounded)
                                    .sceneObject();
    label(world, "caption", headline, hud::fillParent, hud::panelHeadlineFontSize, hud::panelHeadlineText)
        .setColor(hud::textColor);
    bd::SceneObject& newBest =
        hud::image(world, "newBestBadge", scorePanel, hud::newBestBadge, hud::newBestColor, hud::rounded).sceneObject();
    label(world, "caption", newBest, hud::fillParent, hud::newBestFontSize, hud::newBestText)
        .setColor(hud::darkTextColor);
    // Hidden on its own account, so that showing the panel does not bring the badge up with it.
    newBest.setActive(false);
    // Shares its placement with goHomeBtn below, so at most one of the two may be shown at a time;
    // both start hidden for that reason.
    bd::Button& nextLevelBtn = panelButton(world, "nextLevelBtn", scorePanel, hud::panelMainButton, "NEXT LEVEL", false,
                                           hud::accentColor, hud::textColor, hud::panelButtonFontSize);
    bd::Button& goHomeBtn = panelButton(world, "goHomeBtn", scorePanel, hud::panelMainButton, "HOME", false,
                                        hud::accentColor, hud::textColor, hud::panelButtonFontSize);
    // Has a place of its own and starts active, so it appears as soon as the panel does. The
    // ScoreManager gets its click but no pointer to it.
    bd::Button& tutorialBtn = panelButton(world, "tutorialBtn", scorePanel, hud::panelTutorialButton, "TUTORIAL", true,
                                          hud::buttonColor, hud::panelButtonTextColor, hud::panelSmallButtonFontSize);
    // Switched off once its children are in place. The tower still finds it and them, since its
    // lookup includes inactive objects.
    scorePanel.setActive(false);

    bd::SceneObject& confetti = buildConfetti(world);

    // On an object of its own, outside the panel, so that hiding the panel does not switch the
    // score keeper off.
    ScoreManager& score = world.createObject("ScoreManager").addComponent<ScoreManager>();
    score.levelSelectionBtn = canvas.findChild("levelSelectionBtn");
    score.touchToBeginLabel = &touchToBeginLabel;
    score.goHomeBtn = &goHomeBtn.sceneObject();
    score.nextLevelBtn = &nextLevelBtn.sceneObject();
    score.scoreLabelText = &scoreLabelText;
    score.bestScoreLabelText = &bestScoreLabelText;
    score.scorePanel = &scorePanel;
    score.newBestBadge = &newBest;
    // The button wears the colour of the look it leads to, not of the one in use: by day that is
    // the to-night colour.
    score.dayColor = hud::toNightButtonColor;
    score.nightColor = hud::toDayButtonColor;
    score.confetti = confetti.getComponent<bd::ParticleSystem>();
    score.coinLabelText = &coinLabelText;
    // Builds a further confetti object with the same settings on request. The lambda captures
    // nothing and takes its world as an argument, so it can be called long after this function has
    // returned.
    score.confettiTemplate =
        bd::ObjectTemplate{"confetti", 0, [](bd::World& w) -> bd::SceneObject& { return buildConfetti(w); }};

    // The handlers are bound to this ScoreManager's address, so it must live as long as the
    // buttons can be clicked.
    nextLevelBtn.onClick.subscribe<&ScoreManager::loadNextLevel>(&score);
    goHomeBtn.onClick.subscribe<&ScoreManager::goHome>(&score);
    tutorialBtn.onClick.subscribe<&ScoreManager::loadTutorial>(&score);
    // On a canvas without this button the day/night switch is simply not wired up, and buttonImage
    // keeps its default.
    if (bd::SceneObject* dayNightBtn = canvas.findChild("dayNightBtn")) {
        score.buttonImage = dayNightBtn->getComponent<bd::Image>();
        if (auto* button = dayNightBtn->getComponent<bd::Button>())
            button->onClick.subscribe<&ScoreManager::switchDayAndNight>(&score);
    }
}

}  // namespace scenes
