/*
 * Makes the tower's sticks, moving groups, coins, markers and walls. Each template pairs a name
 * and a layer with a build function, which creates the piece in the world it is given and hands
 * back its root. Build functions also store pointers to the parts they made in the piece's script,
 * so children and script fields have to be changed together. Materials are function-local statics,
 * made on first use and then shared, so a change to one shows on every piece drawn with it.
 */
#include "scenes/towerTemplates.h"

#include <glm/gtc/quaternion.hpp>

#include "hazards/dynamiteScript.h"
#include "hazards/groupOfTNTsScript.h"
#include "platform/core/angle_axis.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "pool/objectLayers.h"
#include "scenes/lookTuning.h"
#include "scenes/towerLayout.h"
#include "world/wallsScript.h"

namespace scenes {
namespace {

// Makes a new material at each call; callers keep the result in a static, or their copies would
// not share it.
bd::MaterialRef glowing(const char* name, glm::vec4 color, float emission) {
    auto m = std::make_shared<bd::Material>();
    m->name = name;
    m->color = color;
    m->emission = emission;
    return m;
}

// Shared by every copy, made once.
const bd::MaterialRef& stickMaterial() {
    static const bd::MaterialRef m = bd::makeMaterial("tnt", look::tntBodyColor);
    return m;
}
// The one light every stick shares; the look director pulses it.
const std::shared_ptr<bd::Material>& stickLight() {
    // Held as a pointer to a material that can be written, because tntLightLook() hands it out to
    // be changed.
    static const std::shared_ptr<bd::Material> m = [] {
        auto light = std::make_shared<bd::Material>();
        light->name = "tntLight";
        light->color = look::tntLightColor;
        light->emission = look::tntLightEmission;
        return light;
    }();
    return m;
}
// Refers to the same object as stickLight(), not to a second material, so a pulse written there
// reaches the sticks' lights.
const bd::MaterialRef& stickLightMaterial() {
    static const bd::MaterialRef m = stickLight();
    return m;
}
const bd::MaterialRef& coinMaterial() {
    static const bd::MaterialRef m = glowing("coin", {1.0f, 0.8f, 0.15f, 1.0f}, 0.3f);
    return m;
}
const bd::MaterialRef& markerMaterial() {
    static const bd::MaterialRef m = glowing("levelUpMarker", {1.0f, 0.55f, 0.1f, 0.8f}, 1.5f);
    return m;
}

// Each effect gets a child object of its own, which lets one stick carry two particle systems and
// moves them along with it.
bd::ParticleSystem& effect(bd::World& world, const char* name, bd::SceneObject& parent, bd::ParticleLook look) {
    bd::ParticleSystem& particles = world.createObject(name, &parent).addComponent<bd::ParticleSystem>();
    particles.look = look;
    return particles;
}

bd::SceneObject& buildStick(bd::World& world) {
    bd::SceneObject& root = world.createObject("dynamite");
    dynamiteScript& stick = root.addComponent<dynamiteScript>();
    stick.dynamiteMeshrenderer =
        &root.addComponent<bd::MeshRenderer>(bd::Mesh{bd::MeshKind::cylinder, look::tntSize}, stickMaterial());
    // The stick's own body, on the root. It is separate from the blast below, so the two can be
    // switched independently.
    stick.destroyCollider = &root.addComponent<bd::SphereCollider>(tower::stickColliderRadius);

    // Solid and on the stick's layer, so the character it reaches dies of it.
    bd::SceneObject& blast = world.createObject("explodeCollider", &root);
    blast.setLayer(layers::tntStick);
    blast.addComponent<bd::SphereCollider>(tower::blastRadius);
    // The blast must start switched off: its radius of 3.5 is nearly three times that of the
    // stick's own collider, and an intact stick would be met from that far away.
    blast.setActive(false);
    stick.explodeCollider = &blast;

    bd::SceneObject& light = world.createObject("lightGO", &root);
    // A local position, so the light keeps its height above the stick wherever the stick is
    // placed.
    light.transform().setLocalPosition({0.0f, look::tntLightHeight, 0.0f});
    light.addComponent<bd::MeshRenderer>(bd::Mesh{bd::MeshKind::sphere, glm::vec3(look::tntLightSize)},
                                         stickLightMaterial());
    stick.lightGO = &light;

    // The values of both looks are matched to the fields of ParticleLook by position, so
    // reordering that struct would silently change these effects.
    stick.explodeParticles =
        &effect(world, "explodeParticles", root,
                {{1.0f, 0.85f, 0.3f, 1.0f}, {0.35f, 0.3f, 0.3f, 0.0f}, 1.6f, 0.8f, 70, false, -2.0f});
    stick.destroyParticles =
        &effect(world, "destroyParticles", root,
                {{0.9f, 0.9f, 0.9f, 1.0f}, {0.9f, 0.9f, 0.9f, 0.0f}, 0.3f, 0.4f, 12, false, -4.0f});
    return root;
}

// The group is made bare, with its script and no sticks; sticks are pooled separately through
// their own template.
bd::SceneObject& buildGroup(bd::World& world) {
    bd::SceneObject& root = world.createObject("groupOfTNTs");
    root.addComponent<groupOfTNTsScript>();
    return root;
}

bd::SceneObject& buildCoin(bd::World& world) {
    bd::SceneObject& root = world.createObject("coin");
    root.addComponent<bd::SphereCollider>(tower::coinRadius).setTrigger(true);
    // A flat disc standing up, facing the camera along z.
    bd::SceneObject& face = world.createObject("coinMesh", &root);
    // A quarter turn about x brings the cylinder's y axis, its 0.2 thickness, onto z. The turn is
    // on the child, so the root keeps its own rotation and carries only the trigger.
    face.transform().setLocalRotation(bd::angleAxis(glm::radians(90.0f), glm::vec3(1.0f, 0.0f, 0.0f)));
    face.addComponent<bd::MeshRenderer>(bd::Mesh{bd::MeshKind::cylinder, {1.2f, 0.2f, 1.2f}}, coinMaterial());
    return root;
}

// Drawn only: without a collider the marker cannot be hit or set off a wall.
bd::SceneObject& buildMarker(bd::World& world) {
    bd::SceneObject& root = world.createObject("levelUpMarker");
    root.addComponent<bd::MeshRenderer>(bd::Mesh{bd::MeshKind::disc, {3.0f, 0.05f, 3.0f}}, markerMaterial());
    return root;
}

// The capsule lies along x to span the shaft, and is a trigger so that the character falls through
// it instead of landing on it.
bd::SceneObject& buildWall(bd::World& world) {
    bd::SceneObject& root = world.createObject("wall");
    wallsScript& wall = root.addComponent<wallsScript>();
    wall.capsuleCollider =
        &root.addComponent<bd::CapsuleCollider>(tower::wallRadius, tower::wallLength, bd::CapsuleCollider::Axis::x);
    wall.capsuleCollider->setTrigger(true);
    return root;
}

}  // namespace

// The layer is also what a pooled copy is asked for by, as boxPlane does with
// GetPooledObject(layer), so pooled templates need layers of their own.
bd::ObjectTemplate tntStickTemplate() { return {"dynamite", layers::tntStick, buildStick}; }
bd::ObjectTemplate movingGroupTemplate() { return {"groupOfTNTs", layers::movingGroup, buildGroup}; }
bd::ObjectTemplate coinTemplate() { return {"coin", layers::coin, buildCoin}; }
bd::ObjectTemplate levelUpMarkerTemplate() { return {"levelUpMarker", layers::levelUpMarker, buildMarker}; }
// Walls are not pooled: buildTower() instantiates one for each starting height, so layer 0 does
// here.
bd::ObjectTemplate wallTemplate() { return {"wall", 0, buildWall}; }

bd::MaterialRef tntStickMaterial() { return stickMaterial(); }
bd::MaterialRef tntLightMaterial() { return stickLightMaterial(); }
// Gives the live shared material, not a copy: a write shows on all sticks at once.
bd::Material& tntLightLook() { return *stickLight(); }
bd::MaterialRef coinLookMaterial() { return coinMaterial(); }

bd::MaterialRef daySkyMaterial() {
    static const bd::MaterialRef m = bd::makeMaterial("daySky", {0.62f, 0.80f, 0.95f, 1.0f});
    return m;
}

bd::MaterialRef nightSkyMaterial() {
    static const bd::MaterialRef m = bd::makeMaterial("nightSky", {0.05f, 0.06f, 0.15f, 1.0f});
    return m;
}

}  // namespace scenes
