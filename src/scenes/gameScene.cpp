// "gameScene": the level loader with its label and buttons on the HUD canvas, the button
// operations, the HUD, the tower, the main camera and the character. Objects are named after
// the fields that reference them, so scripts can tap them by name.
#include "game/GlobalGameManager.h"
#include "game/buttonManagerScript.h"
#include "hud/muteButtonScript.h"
#include "hud/unreadableLevelScreen.h"
#include "level/levelLoader.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "scenes/cameraTemplate.h"
#include "scenes/gameScenes.h"
#include "scenes/hudBuilder.h"
#include "scenes/hudLayout.h"
#include "scenes/playHud.h"
#include "scenes/playerTemplate.h"

namespace scenes {

using hud::button;
using hud::label;

namespace {

// Three rows of three tiles in the accent colour: "pick a level".
void levelSelectionIcon(bd::World& world, bd::SceneObject& button) {
    const float step = hud::levelIconTile + hud::levelIconGap;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            const hud::Placement tile{{0.5f, 0.5f},
                                      {0.5f, 0.5f},
                                      {0.5f, 0.5f},
                                      {(column - 1) * step, (1 - row) * step},
                                      glm::vec2(hud::levelIconTile)};
            hud::image(world, "tile", button, tile, hud::accentColor, hud::rounded);
        }
}

// Shown only when the level's file cannot be read: which level, and what the player can do.
unreadableLevelScreen& buildUnreadableLevelScreen(bd::World& world, bd::SceneObject& canvas) {
    static constexpr const char* lines[] = {"The game's files need repairing:", "please reinstall the game.",
                                            "Meanwhile, choose another level (top left)."};
    bd::SceneObject& notice = hud::image(world, "unreadableLevelNotice", canvas, hud::unreadableLevelNotice,
                                         hud::unreadableLevelNoticeColor, hud::rounded)
                                  .sceneObject();
    bd::Label& title =
        label(world, "unreadableLevelTitle", notice, hud::unreadableLevelTitle, hud::unreadableLevelTitleFontSize);
    title.setColor(hud::accentColor);
    float y = hud::unreadableLevelFirstLineY;
    for (const char* line : lines) {
        const hud::Placement place{{0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, y}, hud::unreadableLevelLineSize};
        label(world, "unreadableLevelLine", notice, place, hud::unreadableLevelLineFontSize, line);
        y -= hud::unreadableLevelLineStep;
    }
    notice.setActive(false);

    unreadableLevelScreen& screen = world.createObject("unreadableLevelScreen").addComponent<unreadableLevelScreen>();
    screen.notice = &notice;
    screen.titleText = &title;
    screen.touchToBeginLabel = canvas.findChild("touchToBeginLabel");
    screen.levelSelectionBtn = canvas.findChild("levelSelectionBtn");
    screen.dayNightBtn = canvas.findChild("dayNightBtn");
    return screen;
}

}  // namespace

void buildGameScene(bd::World& world) {
    bd::SceneObject& canvas = world.createObject("canvas");
    canvas.addComponent<bd::Canvas>();

    const bool day = !GlobalGameManager::instance || GlobalGameManager::instance->isDay != 0;
    bd::Label& levelNumberText = label(world, "levelNumberText", canvas, hud::levelLabel, hud::levelLabelFontSize);
    levelNumberText.setColor(hud::textColor);
    bd::Image& levelPill = levelNumberText.sceneObject().addComponent<bd::Image>();
    levelPill.setColor(day ? hud::pillColor : hud::nightPillColor);
    levelPill.setPicture(hud::rounded);
    bd::Button& dayNightBtn = button(world, "dayNightBtn", canvas, hud::dayNightButton);
    // The button names the look a tap switches to; the game tints it.
    label(world, "caption", dayNightBtn.sceneObject(), hud::fillParent, hud::dayNightFontSize, day ? "NIGHT" : "DAY")
        .setColor(day ? hud::textColor : hud::darkTextColor);
    bd::Button& levelSelectionBtn = button(world, "levelSelectionBtn", canvas, hud::levelSelectionButton);
    levelSelectionIcon(world, levelSelectionBtn.sceneObject());

    // Always on the HUD, in play too: the sound can be switched off at any moment.
    bd::Button& muteBtn = button(world, "muteBtn", canvas, hud::muteButton);
    muteButtonScript& mute = muteBtn.sceneObject().addComponent<muteButtonScript>();
    mute.caption = &label(world, "caption", muteBtn.sceneObject(), hud::fillParent, hud::muteFontSize);
    mute.caption->setColor(hud::darkTextColor);
    mute.soundOnText = hud::soundOnCaption;
    mute.mutedText = hud::mutedCaption;
    mute.showState();
    muteBtn.onClick.subscribe<&muteButtonScript::toggleMute>(&mute);

    bd::SceneObject& buttons = world.createObject("buttonManager");
    buttons.addComponent<buttonManagerScript>();

    levelLoader& loader = world.createObject("levelLoader").addComponent<levelLoader>();
    loader.levelNumberText = &levelNumberText;
    loader.dayNightBtn = &dayNightBtn.sceneObject();
    loader.levelSelectionBtn = &levelSelectionBtn.sceneObject();

    buildScoreHud(world, canvas);
    // Under the level selection screen, which is drawn after it and covers it.
    unreadableLevelScreen& unreadable = buildUnreadableLevelScreen(world, canvas);
    loader.unreadableLevelScreenRef = &unreadable;
    buildPlayHud(world, canvas);  // after the level selection button: its screen hooks the click
    unreadable.bottomHand = canvas.findChild("bottomHand");
    const auto endText = [&canvas](const char* name) -> bd::Label* {
        bd::SceneObject* end = canvas.findChild(name);
        bd::SceneObject* caption = end ? end->findChild("caption") : nullptr;
        return caption ? caption->getComponent<bd::Label>() : nullptr;
    };
    loader.progressStartText = endText("progressStartLevel");
    loader.progressEndText = endText("progressEndLevel");
    buildTower(world);
    // Last: the character drives the camera and the HUD built above.
    buildPlayer(world, buildMainCamera(world));
}

}  // namespace scenes
