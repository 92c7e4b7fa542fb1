/*
 * Lays out the end-of-level floor and blows it up. start() takes boxes from the pool, parents them
 * to the platform and colours them by grid position. The score manager's event sets the size of
 * the blast beforehand; when the character's body enters the trigger, the destruction sphere is
 * placed under it and a routine grows its collider step by step until that size is reached.
 */
#include "world/boxPlane.h"

#include "game/GlobalGameManager.h"
#include "hazards/myBoxScriptEOL.h"
#include "hud/ScoreManager.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/physics/sphere_collider.h"
#include "pool/ObjectPooler.h"
#include "pool/objectLayers.h"
#include "world/worldGenerator.h"

namespace {
constexpr int boxesPerSide = 40;
constexpr float boxSpacing = 2.0f;
constexpr float startRadius = 0.2f;
// Growing by a share of what is left never quite reaches the target, so the target lies this far
// past the stopping size; with none, the growth would hardly ever end.
constexpr float overshoot = 3.0f;
constexpr float growthPerStep = 0.14f;
constexpr double growthStepSeconds = 0.04;
constexpr float testingSize = 30.0f;

// Compares exactly. A nearly plain pose, or the negated form of the same rotation, counts as not
// plain, which only costs the longer way of parenting.
bool isPlain(const glm::quat& rotation, const glm::vec3& scale) {
    return rotation == glm::quat(1.0f, 0.0f, 0.0f, 0.0f) && scale == glm::vec3(1.0f);
}
}  // namespace

// These names must match the strings given to startRoutine().
const bd::OperationTable& boxPlane::operationTable() const {
    static constexpr bd::NamedOperation operations[] = {
        bd::operation<&boxPlane::explodeForTesting>("explodeForTesting")};
    static constexpr bd::NamedRoutine routines[] = {
        bd::routine<&boxPlane::increaseColliderSize>("increaseColliderSize")};
    static constexpr bd::OperationTable table{operations, routines};
    return table;
}

void boxPlane::onActivated() {
    if (ScoreManager::instance)
        ScoreManager::instance->onEOLcolliderScaleTrigger.subscribe<&boxPlane::scaleCollider>(this);
}

void boxPlane::onDeactivated() {
    if (ScoreManager::instance)
        ScoreManager::instance->onEOLcolliderScaleTrigger.unsubscribe<&boxPlane::scaleCollider>(this);
}

void boxPlane::scaleCollider(float size) { maxColliderSize = size; }

void boxPlane::start() {
    // Without a generator the factors stay 0 and every box gets colour 0.
    if (const worldGenerator* generator = worldGenerator::instance) {
        aFactor = generator->aFact;
        bFactor = generator->bFact;
        cFactor = generator->cFact;
    }
    const GlobalGameManager* manager = GlobalGameManager::instance;
    const int layer = !manager || manager->isDay != 0 ? layers::dayEndOfLevelBox : layers::nightEndOfLevelBox;
    ObjectPooler* pool = ObjectPooler::SharedInstance;
    if (!pool) return;
    // A box keeps its world pose as it is parented, but its position is set right after: only
    // its rotation and scale are kept. An unturned, unscaled box going under an unturned,
    // unscaled platform keeps them as they are, without working its world pose out.
    const bool plainPlatform = isPlain(transform().rotation(), transform().lossyScale());
    for (int i = 0; i < boxesPerSide; ++i) {
        for (int j = 0; j < boxesPerSide; ++j) {
            bd::SceneObject* box = pool->GetPooledObject(layer);
            // If the pool runs out, the boxes laid so far stay and the rest of the floor is left
            // empty.
            if (!box) return;
            const bd::Transform& at = box->transform();
            // Has to be worked out before setParent(), which changes the parent it tests.
            const bool keepsAsItIs = plainPlatform && !box->parent() && isPlain(at.localRotation(), at.localScale());
            box->setParent(&sceneObject(), !keepsAsItIs);
            // Indices 0 to 39 give local positions from -40 to 38 along x and z.
            box->transform().setLocalPosition(
                glm::vec3(boxSpacing * float(i) - 40.0f, 0.0f, boxSpacing * float(j) - 40.0f));
            // Neighbouring boxes step through ten colours: with factors 3, 2 and 5, the box at i =
            // 4, j = 1 gets (3 + 8 + 5) % 10 = 6.
            if (auto* script = box->getComponent<myBoxScriptEOL>())
                script->changeInnerSideColors((aFactor + i * bFactor + j * cFactor) % 10);
            // Switched on last, with its place and colour already set.
            box->setActive(true);
        }
    }
}

void boxPlane::onTriggerEnter(bd::Collider& other) {
    if (other.sceneObject().layer() != layers::characterBody || !destructonSphere) return;
    destructonSphere->setActive(true);
    const glm::vec3 platform = transform().position();
    // Follows the body along x only; height and z stay the platform's.
    destructonSphere->transform().setPosition(glm::vec3(other.transform().position().x, platform.y, platform.z));
    startRoutine("increaseColliderSize");
}

bd::Routine boxPlane::increaseColliderSize() {
    float r = startRadius;
    // The target is fixed at the start; the stopping size is read at every step, so a size
    // announced while the sphere grows still stops it.
    const float target = maxColliderSize + overshoot;
    co_await bd::WaitSeconds{growthStepSeconds};
    for (;;) {
        // For a size of 30 the target is 33: the first step goes from 0.2 to about 4.8, and the
        // sixteenth passes 30, some 0.64 s after the start.
        r = r + (target - r) * growthPerStep;
        if (explosionCollider) explosionCollider->setRadius(r);
        if (r >= maxColliderSize) co_return;
        co_await bd::WaitSeconds{growthStepSeconds};
    }
}

// Sets its own size in place of the announced one, and leaves the sphere where it is.
void boxPlane::explodeForTesting() {
    maxColliderSize = testingSize;
    if (destructonSphere) destructonSphere->setActive(true);
    startRoutine("increaseColliderSize");
}
