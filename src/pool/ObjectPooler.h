#pragma once
// The pool every tower piece and play-time effect comes from. Copies are made up front, handed
// out by their object layer, and go back simply by being deactivated (themselves or through a
// parent).
#include <array>
#include <cstddef>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "pool/ObjectPoolItem.h"
#include "pool/ObjectPoolerFreeSlots.h"

class pooledObjectScript;

class ObjectPooler : public bd::Component {
public:
    static ObjectPooler* SharedInstance;

    // Every copy ever made, in creation order; only appended.
    std::vector<bd::SceneObject*> pooledObjects;
    // Authoring data: set before the object comes to life.
    std::vector<ObjectPoolItem> itemsToPool;

    ~ObjectPooler() override;

    void onCreated() override;
    void onDestroyed() override;

    // The earliest-made copy of that layer that is not active in the hierarchy, still inactive;
    // or a new copy if the layer may grow; or nullptr.
    bd::SceneObject* GetPooledObject(int layer) {
        // Inline, the request of a run: the copy handed out last was switched on, and the lowest
        // free copy is still inactive. Anything else goes the long way.
        if (static_cast<unsigned>(layer) < layerCount) {
            Layer& of = layers_[static_cast<std::size_t>(layer)];
            bd::SceneObject* const* copyOfSlot = of.copyOfSlot.data();
            const bool lastWasTaken =
                of.handedOut == ObjectPoolerFreeSlots::none || copyOfSlot[of.handedOut]->activeInHierarchy();
            if (lastWasTaken && of.free.lowestWordHasFree()) {
                const std::size_t slot = of.free.takeFromLowestWord();
                if (!copyOfSlot[slot]->activeInHierarchy()) {
                    of.handedOut = slot;
                    return copyOfSlot[slot];
                }
                // Switched on since it was marked: off the set now, like the long way does.
            }
        }
        return requestTheLongWay(layer);
    }
    // Deactivates every copy whose world y is above yPos.
    void deactivateUselessObjects(float yPos);
    void deactivateCurrentPathObjects(float yPos);

private:
    friend class pooledObjectScript;

    static constexpr std::size_t layerCount = 32;

    struct Copy {
        pooledObjectScript* member = nullptr;  // nullptr once the copy is gone
        int layer = 0;
        std::size_t slot = 0;  // its place among the copies of its layer
    };

    bd::SceneObject* requestTheLongWay(int layer);
    bd::SceneObject* addCopy(const bd::ObjectTemplate& objectTemplate);
    // No free copy of that layer: a new one if the layer may grow, or nullptr.
    bd::SceneObject* grow(int layer);
    // From a copy's deactivation hook: the slot is free while the copy stays inactive.
    void copyFreed(int layer, std::size_t slot) { layers_[static_cast<std::size_t>(layer)].free.set(slot, true); }
    void copyGone(std::size_t index);
    void deactivateAbove(float yPos);
    void releaseCopies();

    // What a request of one layer reads, side by side.
    struct Layer {
        ObjectPoolerFreeSlots free;
        std::vector<bd::SceneObject*> copyOfSlot;
        std::size_t handedOut = ObjectPoolerFreeSlots::none;
    };

    std::vector<Copy> copies_;  // parallel to pooledObjects
    std::array<Layer, layerCount> layers_;
};
