#pragma once
// The HUD of play in "gameScene": the comment bubble, the power bar, the level progress bar,
// the hand hint and the level selection screen opened by the level selection button.
//
// Objects, named after the fields that reference them:
//   commentBubble (commentsScript; inactive until shown) with bubbleImage and commentText,
//   powerSlider (powerSliderScript) with fillImage, levelProgress (levelProgresionScript),
//   bottomHand, levelSelectionCanvas (inactive until opened) with levelGrid
//   (levelScreenSetupScript) whose buttons are levelButtonN, a page of twelve levels at a time,
//   levelSelectionCloseBtn and, when the data folder holds more levels than a page, levelPages
//   with previousPageBtn, pageLabel and nextPageBtn.

namespace bd {
class SceneObject;
class World;
}  // namespace bd

namespace scenes {
// `canvas` is the game scene's HUD canvas; its levelSelectionBtn, when built already, opens
// the level selection screen.
void buildPlayHud(bd::World& world, bd::SceneObject& canvas);
}  // namespace scenes
