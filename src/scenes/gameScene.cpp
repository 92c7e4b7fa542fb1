// "gameScene": the level loader with its label and buttons on the HUD canvas, the button
// operations, the HUD, the tower, the main camera and the character. Objects are named after
// the fields that reference them, so scripts can tap them by name.
#include "game/buttonManagerScript.h"
#include "level/levelLoader.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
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

void buildGameScene(bd::World& world) {
    bd::SceneObject& canvas = world.createObject("canvas");
    canvas.addComponent<bd::Canvas>();

    bd::Label& levelNumberText = label(world, "levelNumberText", canvas, hud::levelLabel, hud::levelLabelFontSize);
    bd::Button& dayNightBtn = button(world, "dayNightBtn", canvas, hud::dayNightButton);
    bd::Button& levelSelectionBtn = button(world, "levelSelectionBtn", canvas, hud::levelSelectionButton);

    bd::SceneObject& buttons = world.createObject("buttonManager");
    buttons.addComponent<buttonManagerScript>();

    levelLoader& loader = world.createObject("levelLoader").addComponent<levelLoader>();
    loader.levelNumberText = &levelNumberText;
    loader.dayNightBtn = &dayNightBtn.sceneObject();
    loader.levelSelectionBtn = &levelSelectionBtn.sceneObject();

    buildScoreHud(world, canvas);
    buildPlayHud(world, canvas);  // after the level selection button: its screen hooks the click
    buildTower(world);
    // Last: the character drives the camera and the HUD built above.
    buildPlayer(world, buildMainCamera(world));
}

}  // namespace scenes
