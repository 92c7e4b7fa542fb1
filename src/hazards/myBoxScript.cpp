/*
 * Runs a box from activation to one of three ends: shattered by a trigger, shrunk away on its
 * platform's notification, or replaced by a TNT stick. Activation restores the colliders' and
 * renderer's part in this, resets the scale and subscribes to the platform; deactivation
 * unsubscribes. The broken flag links the first two ends, since a box already shattered ignores
 * the notification. The chosen palette index is remembered, because the shattered version is
 * fetched at the moment of breaking and has to be coloured then.
 */
#include "hazards/myBoxScript.h"

#include "hazards/boxPlatformScript.h"
#include "hazards/brokenBoxPartScript.h"
#include "hazards/brokenBoxScript.h"
#include "hazards/dynamiteScript.h"
#include "hazards/innerSideColors.h"
#include "hud/ScoreManager.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "pool/ObjectPooler.h"
#include "pool/objectLayers.h"

namespace {
// Has to match the length of brokenBoxScripts, which the drawn number indexes.
constexpr int shatteredVersions = 5;
constexpr double srinkStepSeconds = 0.016;
constexpr float srinkStep = 0.05f;
constexpr float goneBelowScale = 0.1f;
}  // namespace

const bd::OperationTable& myBoxScript::operationTable() const {
    static constexpr bd::NamedRoutine routines[] = {bd::routine<&myBoxScript::srink>("srink")};
    static constexpr bd::OperationTable table{{}, routines};
    return table;
}

void myBoxScript::changeInnerSideColors(int colorIndex) {
    // An index the palette lacks changes nothing, so the box keeps its earlier colour and stored
    // index. The index is stored in eight signed bits, so it must stay below 128.
    if (!innerSideColor(colorIndex)) return;
    innerSideColor_ = static_cast<std::int8_t>(colorIndex);
    applyInnerSideColor(brokenPiecesMeshrenderers, colorIndex);
}

void myBoxScript::changeToTNT() {
    ObjectPooler* pool = ObjectPooler::SharedInstance;
    bd::SceneObject* stick = pool ? pool->GetPooledObject(layers::tntStick) : nullptr;
    // With no stick to be had the box stays in place, still active.
    if (!stick) return;
    stick->transform().setPosition(transform().position());
    dynamites.push_back(stick);
    stick->setParent(sceneObject().parent(), true);
    // The stick gets its platform and its parent before it is activated, so both are already set
    // when its activation code runs.
    if (auto* dynamite = stick->getComponent<dynamiteScript>()) dynamite->assignBoxPlatfromScript(boxPlatformScriptRef);
    stick->setActive(true);
    sceneObject().setActive(false);
}

void myBoxScript::startSrink() {
    if (!broken) startRoutine("srink");
}

// Takes 0.05 off every axis per step until x is under 0.1. From full scale, 18 steps bring it to
// about 0.1, so rounding decides whether the 18th or the 19th ends it, after roughly 0.3 seconds.
// The scale stays small until the next activation resets it.
bd::Routine myBoxScript::srink() {
    co_await bd::WaitSeconds{srinkStepSeconds};
    for (;;) {
        const glm::vec3 scale = transform().localScale() - glm::vec3(srinkStep);
        transform().setLocalScale(scale);
        if (scale.x < goneBelowScale) {
            sceneObject().setActive(false);
            co_return;
        }
        co_await bd::WaitSeconds{srinkStepSeconds};
    }
}

void myBoxScript::deactivate() {
    if (bd::SceneObject* platform = sceneObject().parent()) platform->setActive(false);
}

void myBoxScript::onCreated() { dynamites.clear(); }

void myBoxScript::onActivated() {
    if (plankSphereCollider) plankSphereCollider->setEnabled(true);
    if (meshRenderer) meshRenderer->setEnabled(true);
    transform().setLocalScale(glm::vec3(1.0f));
    // The platform reference must be set before activation and stay the same until deactivation,
    // or the two calls would not pair up on one platform.
    if (boxPlatformScriptRef) boxPlatformScriptRef->subscribeSrink<&myBoxScript::startSrink>(this);
    broken = false;
}

void myBoxScript::onDeactivated() {
    if (boxPlatformScriptRef) boxPlatformScriptRef->unsubscribeSrink<&myBoxScript::startSrink>(this);
}

void myBoxScript::onTriggerEnter(bd::Collider& other) {
    const int layer = other.sceneObject().layer();
    if (layer != layers::breaker && layer != layers::smashingSphere) return;
    if (ScoreManager::instance) ScoreManager::instance->addScore(1);
    if (spikeParticles) spikeParticles->play();
    if (platformCollider) platformCollider->setEnabled(false);
    if (plankSphereCollider) plankSphereCollider->setEnabled(false);
    const int cut = world().random().rangeInt(0, shatteredVersions);
    brokenBoxPool* pool = brokenBoxPool::SharedInstance;
    if (brokenBoxScript* version = pool ? pool->handOut(brokenBoxScripts[cut], sceneObject()) : nullptr) {
        version->wearColour(innerSideColor(innerSideColor_));
        // The pieces learn their platform before the explosion sets them going.
        for (brokenBoxPartScript* piece : version->brokenBoxPartScripts)
            piece->boxPlatformScriptRef = boxPlatformScriptRef;
        version->explodePieces(other.transform().position());
    }
    broken = true;
    // The renderer is hidden rather than the object deactivated, because the shattered version is
    // parented under this box and would vanish with it.
    if (meshRenderer) meshRenderer->setEnabled(false);
    ++brokenCount;
}
