#include "scenes/playerTemplate.h"

#include <array>
#include <string>
#include <vector>

#include "camera/cameraController.h"
#include "hud/commentsScript.h"
#include "hud/levelProgresionScript.h"
#include "hud/powerSliderScript.h"
#include "hud/unreadableLevelScreen.h"
#include "platform/anim/animator.h"
#include "platform/anim/procedural_clips.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "player/mainSphere.h"
#include "pool/objectLayers.h"
#include "scenes/characterClips.h"
#include "scenes/playerTuning.h"

namespace scenes {
namespace {

const bd::MaterialRef& bodyMaterial() {
    // White: the character's colour lives in its renderer's override. On top, so that the
    // pieces it smashes never hide it.
    static const bd::MaterialRef m = [] {
        auto material = std::make_shared<bd::Material>();
        material->name = "mainSphere";
        material->onTop = true;
        return bd::MaterialRef(material);
    }();
    return m;
}

const bd::MaterialRef& smashingMaterial() {
    // A faint glassy ball: the reach of the smash, seen without hiding what is inside.
    // It glows a little, so the end-of-level blast it grows into reads as light, not as grey glass.
    static const bd::MaterialRef m = [] {
        auto material = std::make_shared<bd::Material>();
        material->name = "destroyCollider";
        material->color = player::smashingSphereColor;
        material->transparent = true;
        material->emission = player::smashingSphereGlow;
        return bd::MaterialRef(material);
    }();
    return m;
}

// Moved by its transform every step; contacts only.
bd::Rigidbody& kinematicBody(bd::SceneObject& object) {
    bd::Rigidbody& body = object.addComponent<bd::Rigidbody>();
    body.setKinematic(true);
    body.setUseGravity(false);
    return body;
}

template <std::size_t N>
std::vector<float> list(const std::array<float, N>& values) {
    return {values.begin(), values.end()};
}

bd::SceneObject& buildCharacter(bd::World& world) {
    bd::SceneObject& root = world.createObject("mainSphere");
    root.transform().setPosition(player::startPosition);
    bd::Rigidbody& body = kinematicBody(root);
    root.addComponent<bd::SphereCollider>(player::bodyRadius);
    bd::Animator& animator = root.addComponent<bd::Animator>();
    // The body's look sits on a child of its own: the clips squash and spin it there, while
    // the object the game moves keeps exactly the transform the game gives it.
    bd::SceneObject& look = world.createObject("characterLook", &root);
    bd::SkinnedMeshRenderer& mesh = look.addComponent<bd::SkinnedMeshRenderer>(
        bd::Mesh{bd::MeshKind::sphere, glm::vec3(2.0f * player::bodyRadius)}, bodyMaterial());
    bd::ProceduralClips& clips = look.addComponent<bd::ProceduralClips>();
    clips.animator = &animator;
    for (bd::ProceduralClip& clip : characterClips()) clips.addClip(std::move(clip));

    // Its own body, so that what it enters is told to it and to the box, not to the character.
    bd::SceneObject& smashing = world.createObject("destroyColliderGO", &root);
    smashing.setLayer(layers::smashingSphere);
    kinematicBody(smashing);
    bd::SphereCollider& smashingCollider = smashing.addComponent<bd::SphereCollider>(player::smashingSphereRadius);
    smashingCollider.setTrigger(true);
    // Off until the first press.
    smashingCollider.setEnabled(false);
    smashing.addComponent<bd::MeshRenderer>(bd::Mesh{bd::MeshKind::sphere, glm::vec3(1.0f)}, smashingMaterial());
    const float size = player::destructionSphereScales[0];
    smashing.transform().setLocalScale(glm::vec3(size));
    smashing.transform().setLocalPosition({0.0f, size * 0.5f - 2.0f, 0.0f});

    bd::SceneObject& flame = world.createObject("flameParticleSystem", &root);
    bd::ParticleSystem& particles = flame.addComponent<bd::ParticleSystem>();
    particles.look = player::flameLook;
    particles.setEmissionRate(player::particleEmissions[0]);
    particles.setStartSpeed(player::particleSpeeds[0]);
    particles.setShapeRadius(player::particleSpeeds[0] * 0.3f);

    mainSphere& character = root.addComponent<mainSphere>();
    character.rigidBody = &body;
    character.skinnedMeshRenderer = &mesh;
    character.playerAnimator = &animator;
    character.flameParticleSystem = &particles;
    character.destroyColliderGO = &smashing;
    character.destroyCollider = &smashingCollider;
    character.colliderEOLSizes = list(player::colliderEOLSizes);
    character.playerSpeeds = list(player::playerSpeeds);
    character.particleEmissions = list(player::particleEmissions);
    character.particleSpeeds = list(player::particleSpeeds);
    character.destructionSphereScales = list(player::destructionSphereScales);
    return root;
}

bd::SceneObject* named(bd::World& world, const char* name) {
    bd::SceneObject* object = world.findIncludingInactive(name);
    if (!object) bd::Log::error(std::string("mainSphere: the scene has no object named '") + name + "'");
    return object;
}

template <class T>
T* componentOf(bd::World& world, const char* name) {
    bd::SceneObject* object = named(world, name);
    return object ? object->getComponent<T>() : nullptr;
}

}  // namespace

bd::ObjectTemplate playerTemplate() { return {"mainSphere", layers::characterBody, buildCharacter}; }

mainSphere& buildPlayer(bd::World& world, bd::SceneObject& mainCamera) {
    world.beginBuild();
    bd::SceneObject& root = world.instantiate(playerTemplate());
    mainSphere& character = *root.getComponent<mainSphere>();
    character.mainCamera = mainCamera.getComponent<bd::Camera>();
    character.mainCameraController = mainCamera.getComponent<cameraController>();
    character.levelProgress = componentOf<levelProgresionScript>(world, "levelProgress");
    character.powerSliderScriptRef = componentOf<powerSliderScript>(world, "powerSlider");
    character.commentsScriptRef = componentOf<commentsScript>(world, "commentBubble");
    character.levelSelectionBtn = named(world, "levelSelectionBtn");
    character.touchToBeginLabel = named(world, "touchToBeginLabel");
    character.bottomHand = named(world, "bottomHand");
    character.dayNightButton = named(world, "dayNightBtn");
    character.unreadableLevelScreenRef = componentOf<unreadableLevelScreen>(world, "unreadableLevelScreen");
    world.endBuild();
    return character;
}

}  // namespace scenes
