// "gameScene": the level loader with its label and buttons on the HUD canvas, and the
// button operations. Objects are named after the fields that reference them, so scripts can
// tap them by name.
#include "game/buttonManagerScript.h"
#include "level/levelLoader.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/screen_rect.h"
#include "scenes/gameScenes.h"
#include "scenes/hudLayout.h"

namespace scenes {
namespace {

bd::SceneObject& element(bd::World& world, const char* name, bd::SceneObject& parent, const hud::Placement& place) {
    bd::SceneObject& object = world.createObject(name, &parent);
    bd::ScreenRect& rect = object.addComponent<bd::ScreenRect>();
    rect.setAnchors(place.anchorMin, place.anchorMax);
    rect.setPivot(place.pivot);
    rect.setAnchoredPosition(place.position);
    rect.setSizeDelta(place.size);
    return object;
}

bd::Label& label(bd::World& world, const char* name, bd::SceneObject& parent, const hud::Placement& place,
                 float fontSize) {
    bd::Label& l = element(world, name, parent, place).addComponent<bd::Label>();
    l.setFontSize(fontSize);
    return l;
}

bd::Button& button(bd::World& world, const char* name, bd::SceneObject& parent, const hud::Placement& place) {
    bd::SceneObject& object = element(world, name, parent, place);
    object.addComponent<bd::Image>().setColor(hud::buttonColor);
    return object.addComponent<bd::Button>();
}

}  // namespace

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
}

}  // namespace scenes
