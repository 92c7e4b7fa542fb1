/*
 * Puts the notice for an unreadable level in place of the start hints. Each scene object is
 * optional, and shown_ is set even when none of them is assigned.
 */
#include "hud/unreadableLevelScreen.h"

#include "platform/core/scene_object.h"
#include "platform/ui/label.h"

std::string unreadableLevelScreen::title(int levelNumber) {
    // Negative numbers get the tutorial's wording too, not a level number.
    if (levelNumber <= 0) return "THE TUTORIAL COULD NOT BE READ";
    return "LEVEL " + std::to_string(levelNumber) + " COULD NOT BE READ";
}

void unreadableLevelScreen::show(int levelNumber) {
    shown_ = true;
    if (titleText) titleText->setText(title(levelNumber));
    if (notice) notice->setActive(true);
    if (touchToBeginLabel) touchToBeginLabel->setActive(false);
    if (bottomHand) bottomHand->setActive(false);
    // Even before a first completed level: they are the way out.
    if (levelSelectionBtn) levelSelectionBtn->setActive(true);
    if (dayNightBtn) dayNightBtn->setActive(true);
}
