/*
 * Breaks an end-of-level box when a collider on the destructionSphere layer enters its trigger: it
 * scores, swaps the intact look for a pooled shattered version in the same colour, and sets the
 * pieces flying. Activation brings back the collider, the renderer and full scale.
 */
#include "hazards/myBoxScriptEOL.h"

#include "hazards/brokenBoxScript.h"
#include "hazards/innerSideColors.h"
#include "hud/ScoreManager.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/mesh_renderer.h"
#include "pool/objectLayers.h"

namespace {
constexpr int shatteredVersions = 5;
}  // namespace

void myBoxScriptEOL::changeInnerSideColors(int colorIndex) {
    if (!innerSideColor(colorIndex)) return;
    // Kept for the break, when the version handed out has to be given this colour; it stays -1
    // until a valid index arrives.
    innerSideColor_ = static_cast<std::int8_t>(colorIndex);
    applyInnerSideColor(brokenPiecesMeshrenderers, colorIndex);
}

void myBoxScriptEOL::onActivated() {
    if (plankSphereCollider) plankSphereCollider->setEnabled(true);
    if (meshRenderer) meshRenderer->setEnabled(true);
    transform().setLocalScale(glm::vec3(1.0f));
}

void myBoxScriptEOL::onTriggerEnter(bd::Collider& other) {
    if (other.sceneObject().layer() != layers::destructionSphere) return;
    if (ScoreManager::instance) ScoreManager::instance->addScore(1);
    if (plankSphereCollider) plankSphereCollider->setEnabled(false);
    const int cut = world().random().rangeInt(0, shatteredVersions);
    brokenBoxPool* pool = brokenBoxPool::SharedInstance;
    // If no version is handed out, the box still scores, disappears and is counted, just without
    // flying pieces.
    if (brokenBoxScript* version = pool ? pool->handOut(brokenBoxScripts[cut], sceneObject()) : nullptr) {
        version->wearColour(innerSideColor(innerSideColor_));
        version->explodePiecesForEOL();
    }
    if (meshRenderer) meshRenderer->setEnabled(false);
    ++brokenCount;
}
