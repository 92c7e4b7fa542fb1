/*
 * Flips the manager's mute flag, then rewrites the caption from the manager's state; with no
 * manager the caption reads as sound on.
 */
#include "hud/muteButtonScript.h"

#include "game/GlobalGameManager.h"
#include "platform/ui/label.h"

void muteButtonScript::toggleMute() {
    if (GlobalGameManager* manager = GlobalGameManager::instance) manager->saveMuted(manager->isMuted ? 0 : 1);
    showState();
}

void muteButtonScript::showState() {
    const bool muted = GlobalGameManager::instance && GlobalGameManager::instance->isMuted;
    if (caption) caption->setText(muted ? mutedText : soundOnText);
}
