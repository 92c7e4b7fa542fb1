/*
 * Draws a black rectangle over the whole screen and eases its alpha toward a target. Once opaque
 * it loads the scene; the scene-loaded notification then reverses the fade, and the object
 * destroys itself when clear.
 */
#include "game/Fader.h"

#include <algorithm>

#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/ui/immediate_gui.h"

void Fader::onActivated() {
    world().sceneLoaded.subscribe<&Fader::OnLevelFinishedLoading>(this);
    live.push_back(this);
}

void Fader::onDeactivated() {
    world().sceneLoaded.unsubscribe<&Fader::OnLevelFinishedLoading>(this);
    std::erase(live, this);
}

void Fader::OnLevelFinishedLoading(const std::string& /*scene*/) { isFadeIn = true; }

void Fader::onImmediateGui() {
    if (!start) return;
    bd::ImmediateGui* gui = world().service<bd::ImmediateGui>();
    if (gui) {
        const glm::vec4 tint = gui->color();
        gui->setColor({tint.r, tint.g, tint.b, alpha});
        const glm::vec2 screen = gui->screenSize();
        gui->drawTexture({0.0f, 0.0f, screen.x, screen.y}, {0.0f, 0.0f, 0.0f, 1.0f});
    }
    // The targets lie beyond 0 and 1 because easing only creeps toward its target: aimed at
    // exactly 1, alpha might never get there to trigger the load.
    const float target = isFadeIn ? -0.1f : 1.1f;
    alpha += (target - alpha) * std::clamp(fadeDamp * world().time().deltaTime, 0.0f, 1.0f);
    if (alpha >= 1.0f && !isFadeIn && !sceneLoadCalled) {
        world().loadScene(fadeScene);
        sceneLoadCalled = true;
        sceneObject().dontDestroyOnLoad();
        return;
    }
    if (alpha <= 0.0f && isFadeIn) world().destroy(sceneObject());
}
