#include "world/wallsScript.h"

#include "platform/core/scene_object.h"
#include "platform/physics/capsule_collider.h"
#include "pool/ObjectPooler.h"
#include "world/worldGenerator.h"

namespace {
// What lies more than this above the passed wall is out of sight and goes back to the pool.
constexpr float sweepMargin = 50.0f;
}  // namespace

void wallsScript::moveTo(glm::vec3 newPos) {
    transform().setPosition(newPos);
    if (capsuleCollider) capsuleCollider->setEnabled(true);
}

void wallsScript::onTriggerEnter(bd::Collider& /*other*/) { passed(); }

void wallsScript::onTriggerEnter2D(bd::Collider2D& /*other*/) { passed(); }

void wallsScript::passed() {
    if (capsuleCollider) capsuleCollider->setEnabled(false);
    const glm::vec3 position = transform().position();
    // The sweep takes a height: the wall's own, plus the margin.
    if (ObjectPooler* pool = ObjectPooler::SharedInstance) pool->deactivateUselessObjects(position.y + sweepMargin);
    worldGenerator* generator = worldGenerator::instance;
    if (!generator) return;
    generator->setupNextSet();
    if (position.y - jumpDown >= generator->levelEndY) moveTo(position - glm::vec3(0.0f, jumpDown, 0.0f));
}
