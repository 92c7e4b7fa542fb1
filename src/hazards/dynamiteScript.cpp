/*
 * Takes a TNT stick from switch-on, through one of two ends, to switch-off. Being assigned to a
 * platform or a group subscribes destroyDynamites to that owner's notice, while triggers and
 * collisions choose between explode and destroyDynamites by layer. Both ends hide the stick at
 * once but leave its object active for 3 s, so that the particles can play, and then disableSelf
 * switches it off. The next activation shows the hidden parts again.
 */
#include "hazards/dynamiteScript.h"

#include "hazards/boxPlatformScript.h"
#include "hazards/groupOfTNTsScript.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "pool/objectLayers.h"

namespace {
constexpr double blastSeconds = 0.5;
constexpr double lingerSeconds = 3.0;
}  // namespace

const bd::OperationTable& dynamiteScript::operationTable() const {
    // The delayed calls in explode and destroyDynamites go by these names, so a string changed
    // here must be changed there too.
    static constexpr bd::NamedOperation operations[] = {
        bd::operation<&dynamiteScript::disableSelf>("disableSelf"),
        bd::operation<&dynamiteScript::disableCollider>("disableCollider")};
    static constexpr bd::OperationTable table{operations, {}};
    return table;
}

void dynamiteScript::onActivated() {
    // The object may come back from an earlier use, so the blast collider starts switched off
    // until explode needs it.
    if (explodeCollider) explodeCollider->setActive(false);
    enableParts();
}

void dynamiteScript::assignBoxPlatfromScript(boxPlatformScript* localBoxPlatform) {
    // A copy handed out again leaves its last platform's or group's notice first: that one may
    // be passed while this stick stands elsewhere.
    forgetOwners();
    boxPlatformScriptRef = localBoxPlatform;
    dynamiteType = Type::platform;
    if (localBoxPlatform) localBoxPlatform->subscribeSrink<&dynamiteScript::destroyDynamites>(this);
}

void dynamiteScript::assignGroupOfTNTsScript(groupOfTNTsScript* localGroupOfTNTs) {
    forgetOwners();
    groupOfTNTsScriptRef = localGroupOfTNTs;
    dynamiteType = Type::group;
    if (localGroupOfTNTs) localGroupOfTNTs->subscribeSrink<&dynamiteScript::destroyDynamites>(this);
}

// Ends the subscriptions but leaves both pointers set; onTriggerEnter relies on the group pointer
// outliving a change of owner.
void dynamiteScript::forgetOwners() {
    if (groupOfTNTsScriptRef) groupOfTNTsScriptRef->unsubscribeSrink<&dynamiteScript::destroyDynamites>(this);
    if (boxPlatformScriptRef) boxPlatformScriptRef->unsubscribeSrink<&dynamiteScript::destroyDynamites>(this);
}

void dynamiteScript::onTriggerEnter(bd::Collider& other) {
    const int layer = other.layer();
    if (layer == layers::smashingSphere) {
        explode();
        // Whatever the type says: a stick that once served a group still stops it.
        if (groupOfTNTsScriptRef) groupOfTNTsScriptRef->disableMovement();
    } else if (layer == layers::breaker) {
        destroyDynamites();
    }
}

void dynamiteScript::onCollisionEnter(const bd::Collision& contact) {
    // The body sets the stick off but leaves its group moving.
    if (contact.sceneObject && contact.layer() == layers::characterBody) explode();
}

void dynamiteScript::explode() {
    ++explodedCount;
    if (explodeParticles) explodeParticles->play();
    if (explodeCollider) explodeCollider->setActive(true);
    disableParts();
    // The blast collider is live for the first 0.5 s, the object for 3 s, so the blast stops
    // touching things well before the particles are cut off.
    invoke("disableCollider", blastSeconds);
    invoke("disableSelf", lingerSeconds);
}

void dynamiteScript::destroyDynamites() {
    ++removedCount;
    if (destroyParticles) destroyParticles->play();
    disableParts();
    // Leaving the current type's owner is enough, because the assign methods dropped earlier
    // subscriptions before setting the type.
    switch (dynamiteType) {
        case Type::group:
            if (groupOfTNTsScriptRef) groupOfTNTsScriptRef->unsubscribeSrink<&dynamiteScript::destroyDynamites>(this);
            break;
        case Type::platform:
            if (boxPlatformScriptRef) boxPlatformScriptRef->unsubscribeSrink<&dynamiteScript::destroyDynamites>(this);
            break;
        default: bd::Log::error("Dynamite Type error"); break;
    }
    // Detached with its world pose kept, the stick stays where it was passed and no longer follows
    // its former parent during the 3 s wait.
    sceneObject().setParent(nullptr, true);
    invoke("disableSelf", lingerSeconds);
}

void dynamiteScript::disableSelf() { sceneObject().setActive(false); }

void dynamiteScript::disableCollider() {
    if (explodeCollider) explodeCollider->setActive(false);
}

void dynamiteScript::enableParts() {
    if (dynamiteMeshrenderer) dynamiteMeshrenderer->setEnabled(true);
    if (destroyCollider) destroyCollider->setEnabled(true);
    if (lightGO) lightGO->setActive(true);
}

void dynamiteScript::disableParts() {
    if (dynamiteMeshrenderer) dynamiteMeshrenderer->setEnabled(false);
    if (destroyCollider) destroyCollider->setEnabled(false);
    if (lightGO) lightGO->setActive(false);
}
