// The score keeper's part of "gameScene": the coin counter, the start hint, the end panel with
// its two lines and its buttons, and the confetti. Objects are named after the fields that
// reference them, so scripts can tap the buttons by name. The level selection and day/night
// buttons of the start screen are built with the scene; they are found here by name.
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
                        const char* caption, bool shown) {
    bd::SceneObject& object = element(world, name, panel, place);
    object.addComponent<bd::Image>().setColor(hud::buttonColor);
    bd::Button& button = object.addComponent<bd::Button>();
    const hud::Placement fill{{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f}};
    label(world, "caption", object, fill, hud::panelButtonFontSize, caption).setColor(hud::panelButtonTextColor);
    object.setActive(shown);
    return button;
}

// A burst of paper strips falling where the level was won.
bd::SceneObject& buildConfetti(bd::World& world) {
    bd::SceneObject& object = world.createObject("confetti");
    bd::ParticleSystem& effect = object.addComponent<bd::ParticleSystem>();
    effect.look.startColor = {1.0f, 0.85f, 0.2f, 1.0f};
    effect.look.endColor = {0.95f, 0.3f, 0.55f, 0.0f};
    effect.look.startSize = 0.4f;
    effect.look.lifetime = 2.5f;
    effect.look.burst = 150;
    effect.look.looping = false;
    effect.look.gravity = 4.0f;
    effect.setEmissionRate(0.0f);
    effect.setStartSpeed(12.0f);
    effect.setShapeRadius(2.0f);
    return object;
}

}  // namespace

void buildScoreHud(bd::World& world, bd::SceneObject& canvas) {
    bd::Label& coinLabelText = label(world, "coinLabelText", canvas, hud::coinLabel, hud::coinLabelFontSize);
    coinLabelText.setAlignment(bd::TextAlignment::right);
    bd::SceneObject& touchToBeginLabel =
        label(world, "touchToBeginLabel", canvas, hud::touchToBeginLabel, hud::touchToBeginFontSize, "TOUCH TO BEGIN")
            .sceneObject();

    bd::SceneObject& scorePanel = element(world, "scorePanel", canvas, hud::scorePanel);
    scorePanel.addComponent<bd::Image>().setColor(hud::scorePanelColor);
    bd::Label& scoreLabelText = label(world, "scoreLabelText", scorePanel, hud::scoreLine, hud::scoreLineFontSize);
    bd::Label& bestScoreLabelText = label(world, "bestScoreLabelText", scorePanel, hud::bestLine, hud::bestLineFontSize);
    bd::Button& nextLevelBtn = panelButton(world, "nextLevelBtn", scorePanel, hud::panelMainButton, "NEXT LEVEL", false);
    bd::Button& goHomeBtn = panelButton(world, "goHomeBtn", scorePanel, hud::panelMainButton, "HOME", false);
    bd::Button& tutorialBtn = panelButton(world, "tutorialBtn", scorePanel, hud::panelTutorialButton, "TUTORIAL", true);
    scorePanel.setActive(false);

    bd::SceneObject& confetti = buildConfetti(world);

    ScoreManager& score = world.createObject("ScoreManager").addComponent<ScoreManager>();
    score.levelSelectionBtn = canvas.findChild("levelSelectionBtn");
    score.touchToBeginLabel = &touchToBeginLabel;
    score.goHomeBtn = &goHomeBtn.sceneObject();
    score.nextLevelBtn = &nextLevelBtn.sceneObject();
    score.scoreLabelText = &scoreLabelText;
    score.bestScoreLabelText = &bestScoreLabelText;
    score.scorePanel = &scorePanel;
    score.confetti = confetti.getComponent<bd::ParticleSystem>();
    score.coinLabelText = &coinLabelText;
    score.confettiTemplate = bd::ObjectTemplate{"confetti", 0, [](bd::World& w) -> bd::SceneObject& { return buildConfetti(w); }};

    nextLevelBtn.onClick.subscribe<&ScoreManager::loadNextLevel>(&score);
    goHomeBtn.onClick.subscribe<&ScoreManager::goHome>(&score);
    tutorialBtn.onClick.subscribe<&ScoreManager::loadTutorial>(&score);
    if (bd::SceneObject* dayNightBtn = canvas.findChild("dayNightBtn")) {
        score.buttonImage = dayNightBtn->getComponent<bd::Image>();
        if (auto* button = dayNightBtn->getComponent<bd::Button>())
            button->onClick.subscribe<&ScoreManager::switchDayAndNight>(&score);
    }
}

}  // namespace scenes
