/*
 * Creates an object carrying a Fader, gives it its scene and starting values, and leaves the rest
 * of the transition to it.
 */
#include "game/Initiate.h"

#include "game/Fader.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

void Initiate::Fade(const std::string& scene) {
    bd::World* world = bd::World::current();
    if (!world) {
        bd::Log::error("a fade to '" + scene + "' was asked for with no world running");
        return;
    }
    bd::SceneObject& object = world->createObject("Fader");
    Fader& fader = object.addComponent<Fader>();
    fader.fadeScene = scene;
    fader.start = true;
    // Here the cover starts opaque and only fades away: with isFadeIn already set, the Fader never
    // reaches its scene load.
    if (scene == "start") {
        fader.isFadeIn = true;
        fader.alpha = 1.0f;
        fader.fadeDamp = 1.0f;
    } else {
        fader.isFadeIn = false;
        fader.alpha = 0.0f;
        fader.fadeDamp = 6.0f;
    }
}
