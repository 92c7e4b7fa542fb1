#include "hazards/brokenBoxScript.h"

#include <cstddef>

#include "hazards/brokenBoxPartScript.h"
#include "hazards/brokenEOLBoxPartScript.h"
#include "hazards/innerSideColors.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"

namespace {
constexpr std::size_t platformPieces = 4;
constexpr std::size_t endOfLevelPieces = 3;
constexpr float platformBlastForce = 1100.0f;
constexpr float platformBlastRadius = 3.0f;
constexpr float spinPerDegree = 100.0f;

void spin(bd::World& world, bd::Rigidbody& body) {
    const glm::vec3 angles = bd::eulerFromRotation(world.random().rotationUniform());
    body.addTorque(angles * spinPerDegree, bd::ForceMode::impulse);
}

void wear(bd::MeshRenderer* renderer, const bd::MaterialRef* colour) {
    if (!renderer) return;
    const auto& current = renderer->sharedMaterials();
    if (colour)
        wearInnerSideColor(*renderer, *colour);
    else if (current.size() == 2)
        renderer->setSharedMaterial(current[1]);
}
}  // namespace

brokenBoxScript::~brokenBoxScript() {
    // A version that never came to life has no destroyed hook; its memory going is the last word.
    if (pool_) pool_->versionGone(index_);
}

void brokenBoxScript::explodePieces(glm::vec3 /*explodePos*/) {
    // One unit behind the version, so the pieces fly away from the camera.
    const glm::vec3 centre = transform().position() - glm::vec3(0.0f, 0.0f, 1.0f);
    for (std::size_t i = 0; i < platformPieces && i < brokenBoxPartScripts.size() && i < rigidBodies.size(); ++i) {
        brokenBoxPartScripts[i]->enablePiece();
        spin(world(), *rigidBodies[i]);
        rigidBodies[i]->addExplosionForce(platformBlastForce, centre, platformBlastRadius);
    }
}

void brokenBoxScript::explodePiecesForEOL() {
    bd::Random& random = world().random();
    const float s = random.rangeFloat(3.0f, 5.0f);
    const float dx = random.rangeFloat(-0.5f, 0.5f);
    const float dy = random.rangeFloat(0.1f, 0.5f);
    const float dz = random.rangeFloat(-0.5f, 0.5f);
    const glm::vec3 centre = transform().position() + glm::vec3(dx, -dy, dz);
    const float force = 500.0f + 100.0f * s;
    const float radius = s + 2.0f;
    for (std::size_t i = 0; i < endOfLevelPieces && i < brokenEOLBoxPartScripts.size() && i < rigidBodies.size(); ++i) {
        brokenEOLBoxPartScripts[i]->enablePiece();
        spin(world(), *rigidBodies[i]);
        rigidBodies[i]->addExplosionForce(force, centre, radius);
    }
}

void brokenBoxScript::wearColour(const bd::MaterialRef* colour) {
    for (brokenBoxPartScript* piece : brokenBoxPartScripts)
        if (piece) wear(piece->meshRenderer, colour);
    for (brokenEOLBoxPartScript* piece : brokenEOLBoxPartScripts)
        if (piece) wear(piece->meshRenderer, colour);
}

void brokenBoxScript::onDeactivated() {
    // Its box went with its platform: the pieces are put back now, not when their flight would
    // have ended, and the version is free at once. Their put-backs still due find nothing to do.
    // A scene torn down takes pieces and pool along: the pieces go out with the version, in the
    // order a put-back would take them, and nothing is left to give back to.
    if (!inUse_ || world().tearingDown()) return;
    for (brokenBoxPartScript* piece : brokenBoxPartScripts)
        if (piece && piece->flying_) piece->putBack();
    for (brokenEOLBoxPartScript* piece : brokenEOLBoxPartScripts)
        if (piece && piece->flying_) piece->putBack();
    if (inUse_ && piecesOut_ == 0 && pool_) pool_->giveBack(*this);
}

void brokenBoxScript::onDestroyed() {
    if (pool_) pool_->versionGone(index_);
    pool_ = nullptr;
}

void brokenBoxScript::pieceBack() {
    if (piecesOut_ > 0) --piecesOut_;
    if (piecesOut_ == 0 && inUse_ && pool_) pool_->giveBack(*this);
}
