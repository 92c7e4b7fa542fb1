/*
 * Switches one screen object on or off, ignoring an unset one.
 */
#include "hud/screenSwitchScript.h"

#include "platform/core/scene_object.h"

void screenSwitchScript::show() {
    if (screen) screen->setActive(true);
}

void screenSwitchScript::hide() {
    if (screen) screen->setActive(false);
}
