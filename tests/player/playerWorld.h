#pragma once
// A headless world around the character: the camera, the play HUD, the start screen objects,
// the score keeper, the registry, a pool of level-up markers and a world generator whose level
// ends at -150 (two sets). No tower: the character falls through empty space unless a test
// puts something in its way. Frames run in the frame loop's order at 1/60 s.
#include <gtest/gtest.h>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "camera/cameraController.h"
#include "game/GlobalGameManager.h"
#include "hazards/boxPlatformManager.h"
#include "hud/ScoreManager.h"
#include "hud/commentsScript.h"
#include "hud/powerSliderScript.h"
#include "platform/core/screen.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/camera.h"
#include "platform/render/visibility_system.h"
#include "platform/services/haptics.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/label.h"
#include "player/mainSphere.h"
#include "player/mainSphereAccess.h"
#include "pool/ObjectPooler.h"
#include "scenes/cameraTemplate.h"
#include "scenes/hudBuilder.h"
#include "scenes/hudLayout.h"
#include "scenes/playHud.h"
#include "scenes/playerTemplate.h"
#include "scenes/towerTemplates.h"
#include "world/worldGenerator.h"

namespace playertest {

inline constexpr float frameTime = 1.0f / 60.0f;
// The middle of the screen: no button there.
inline constexpr glm::vec2 screenMiddle{540.0f, 960.0f};

class playerWorld : public ::testing::Test {
protected:
    using access = mainSphereAccess;
    using State = mainSphere::PlayerState;

    // Without a touch screen the character plays the finger with the left mouse button.
    explicit playerWorld(bool touchScreen = true) {
        world.provide<bd::PhysicsWorld>(&physics);
        world.provide<bd::VisibilitySystem>(&visibility);
        world.provide<bd::Screen>(&screen);
        world.provide<bd::Input>(&input);
        world.provide<bd::Haptics>(&haptics);
        input.setTouchSupported(touchScreen);

        world.beginBuild();
        manager = &world.createObject("gameManager").addComponent<GlobalGameManager>();
        generator = &world.createObject("worldGenerator").addComponent<worldGenerator>();
        generator->levelEndY = -150.0f;
        score = &world.createObject("ScoreManager").addComponent<ScoreManager>();
        // Its start wants the end panel; only its points matter here.
        score->setEnabled(false);
        world.createObject("boxPlatformManager").addComponent<boxPlatformManager>();
        ObjectPooler& pool = world.createObject("pool").addComponent<ObjectPooler>();
        pool.itemsToPool = {{4, scenes::levelUpMarkerTemplate(), true}};

        canvas = &world.createObject("canvas");
        canvas->addComponent<bd::Canvas>();
        scenes::hud::button(world, "levelSelectionBtn", *canvas, scenes::hud::levelSelectionButton);
        scenes::hud::button(world, "dayNightBtn", *canvas, scenes::hud::dayNightButton);
        scenes::hud::label(world, "touchToBeginLabel", *canvas, scenes::hud::touchToBeginLabel, 40.0f);
        scenes::buildPlayHud(world, *canvas);
        camera = &scenes::buildMainCamera(world);
        player = &scenes::buildPlayer(world, *camera);
        world.endBuild();
    }

    void frame() {
        world.beginFrame(frameTime);
        world.carryOutPendingLoad();
        input.beginFrame();
        world.runFixedStep();
        physics.step(world.time().fixedDeltaTime);
        world.runStartAndUpdate();
        world.runRoutinesAndDelayedCalls();
        world.runLateUpdate();
        visibility.update();
        world.runDestroys();
        world.endFrame();
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) frame();
    }
    // Runs frames until the game clock has passed `seconds` more.
    void runFor(double seconds) {
        const double end = world.time().time + world.time().deltaTime + seconds;
        while (world.time().time + world.time().deltaTime < end - 1e-9) frame();
    }

    // A press in the middle of the screen, seen by the next frame.
    void pressAndFrame(glm::vec2 at = screenMiddle) {
        input.pressTouch(0, at);
        frame();
    }

    // The screen point whose world x lies `dx` from that of `from`, on the character's plane.
    glm::vec2 screenPointBeside(glm::vec2 from, float dx) const {
        const bd::Camera& lens = *camera->getComponent<bd::Camera>();
        const float depth = -camera->transform().position().z;
        const glm::vec3 w = lens.screenToWorldPoint({from.x, from.y, depth});
        const glm::vec3 s = lens.worldToScreenPoint(w + glm::vec3(dx, 0.0f, 0.0f));
        return {s.x, s.y};
    }

    // An object on `layer` with a box collider, as the character's contacts name one.
    bd::SceneObject& thing(int layer, const glm::vec3& at, bool trigger) {
        bd::SceneObject& o = world.createObject("thing");
        o.setLayer(layer);
        o.transform().setPosition(at);
        o.addComponent<bd::BoxCollider>(glm::vec3(1.0f)).setTrigger(trigger);
        return o;
    }
    void touch(bd::SceneObject& o) { player->onTriggerEnter(*o.getComponent<bd::BoxCollider>()); }
    void hit(bd::SceneObject& o) {
        bd::Collision c;
        c.collider = o.getComponent<bd::BoxCollider>();
        c.sceneObject = &o;
        player->onCollisionEnter(c);
    }

    int hapticsOf(bd::HapticKind kind) const {
        int n = 0;
        for (bd::HapticKind k : haptics.requests()) n += k == kind ? 1 : 0;
        return n;
    }

    glm::vec3 position() const { return player->transform().position(); }

    // Declared before the world: colliders leave them when their objects go.
    bd::PhysicsWorld physics;
    bd::VisibilitySystem visibility;
    bd::Screen screen;
    bd::Input input;
    bd::World world;
    bd::Haptics haptics{&world.events()};
    GlobalGameManager* manager = nullptr;
    worldGenerator* generator = nullptr;
    ScoreManager* score = nullptr;
    bd::SceneObject* canvas = nullptr;
    bd::SceneObject* camera = nullptr;
    mainSphere* player = nullptr;
};

}  // namespace playertest
