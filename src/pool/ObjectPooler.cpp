#include "pool/ObjectPooler.h"

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "pool/pooledObjectScript.h"

// A request must give the same copy as walking pooledObjects from the front for the first
// inactive copy of that layer, without the walk: the end-of-level platform asks for 1600 boxes
// in one step. Each copy's root carries a pooledObjectScript whose deactivation hook marks the
// copy in its layer's set of free copies, ordered by creation. Activation marks nothing (a
// copy switched on must cost next to nothing): a request takes the copy it hands out off the
// set, puts it back at the next request if it was left off, and drops the copies it meets that
// were switched on some other way since they were marked. The set is only as right
// as that hook: every flip of a copy to inactive in the hierarchy must reach its
// pooledObjectScript.
//
// A copy is filed under the layer its root has when it is made. The game never relayers a
// pooled copy; one that did would still be handed out under its old layer.

ObjectPooler* ObjectPooler::SharedInstance = nullptr;

ObjectPooler::~ObjectPooler() {
    releaseCopies();
    if (SharedInstance == this) SharedInstance = nullptr;
}

void ObjectPooler::onCreated() {
    SharedInstance = this;
    releaseCopies();
    pooledObjects.clear();
    std::size_t total = 0;
    for (const ObjectPoolItem& item : itemsToPool) total += item.amountToPool > 0 ? std::size_t(item.amountToPool) : 0;
    pooledObjects.reserve(total);
    copies_.reserve(total);
    // By index: a copy's own hooks may ask this pool for more while it is being filled.
    for (std::size_t i = 0; i < itemsToPool.size(); ++i)
        for (int n = 0; n < itemsToPool[i].amountToPool; ++n) addCopy(itemsToPool[i].objectToPool);
}

void ObjectPooler::onDestroyed() {
    if (SharedInstance == this) SharedInstance = nullptr;
    // The copies going after it (a scene torn down) have nobody to tell.
    releaseCopies();
}

bd::SceneObject* ObjectPooler::requestTheLongWay(int layer) {
    if (layer < 0 || layer >= static_cast<int>(layerCount)) return grow(layer);
    Layer& of = layers_[static_cast<std::size_t>(layer)];
    ObjectPoolerFreeSlots& freeOfLayer = of.free;
    bd::SceneObject* const* copyOfSlot = of.copyOfSlot.data();
    // The copy handed out last is taken off the set at once, as it is nearly always switched
    // on next; one that was not is free again.
    std::size_t& handedOut = of.handedOut;
    if (handedOut != ObjectPoolerFreeSlots::none && !copyOfSlot[handedOut]->activeInHierarchy())
        freeOfLayer.set(handedOut, true);
    for (std::size_t slot = freeOfLayer.takeFirst(); slot != ObjectPoolerFreeSlots::none;
         slot = freeOfLayer.takeFirst()) {
        bd::SceneObject* copy = copyOfSlot[slot];
        if (!copy->activeInHierarchy()) {
            handedOut = slot;
            return copy;
        }
        // Switched on since it was marked.
    }
    handedOut = ObjectPoolerFreeSlots::none;
    return grow(layer);
}

bd::SceneObject* ObjectPooler::grow(int layer) {
    for (std::size_t i = 0; i < itemsToPool.size(); ++i) {
        const ObjectPoolItem& item = itemsToPool[i];
        if (item.objectToPool.layer == layer && item.shouldExpand) return addCopy(item.objectToPool);
    }
    return nullptr;
}

void ObjectPooler::deactivateUselessObjects(float yPos) { deactivateAbove(yPos); }

void ObjectPooler::deactivateCurrentPathObjects(float yPos) { deactivateAbove(yPos); }

void ObjectPooler::deactivateAbove(float yPos) {
    // Every copy, whatever its layer or state. Copies made by hooks during the sweep are new and
    // inactive, so the count is taken once.
    const std::size_t count = copies_.size();
    for (std::size_t i = 0; i < count; ++i) {
        pooledObjectScript* member = copies_[i].member;
        if (!member) continue;
        bd::SceneObject& copy = member->sceneObject();
        if (copy.transform().position().y > yPos) copy.setActive(false);
    }
}

bd::SceneObject* ObjectPooler::addCopy(const bd::ObjectTemplate& objectTemplate) {
    if (!objectTemplate.build) {
        bd::Log::error("pool entry '" + objectTemplate.name + "' has no template to copy");
        return nullptr;
    }
    bd::SceneObject& copy = world().instantiate(objectTemplate);
    copy.setActive(false);

    const std::size_t index = pooledObjects.size();
    const int layer = copy.layer();
    Layer& of = layers_[static_cast<std::size_t>(layer)];
    ObjectPoolerFreeSlots& freeOfLayer = of.free;
    pooledObjects.push_back(&copy);
    const std::size_t slot = freeOfLayer.size();
    copies_.push_back(Copy{nullptr, layer, slot});
    of.copyOfSlot.push_back(&copy);
    freeOfLayer.append(!copy.activeInHierarchy());
    copies_[index].member = &copy.addComponent<pooledObjectScript>(*this, index, layer, slot);
    return &copy;
}

void ObjectPooler::copyGone(std::size_t index) {
    Copy& copy = copies_[index];
    if (!copy.member) return;
    copy.member = nullptr;
    Layer& of = layers_[static_cast<std::size_t>(copy.layer)];
    of.free.set(copy.slot, false);
    if (of.handedOut == copy.slot) of.handedOut = ObjectPoolerFreeSlots::none;
}

void ObjectPooler::releaseCopies() {
    for (Copy& copy : copies_)
        if (copy.member) copy.member->pool_ = nullptr;
    copies_.clear();
    for (Layer& of : layers_) {
        of.free.clear();
        of.copyOfSlot.clear();
        of.handedOut = ObjectPoolerFreeSlots::none;
    }
}
