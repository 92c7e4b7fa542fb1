#pragma once
// Rides on the root of every pooled copy and tells its pool when the copy becomes free. The
// deactivation hook runs exactly when the copy's active-in-hierarchy state drops, parent changes
// included, so the pool looks at no copy but the few it may hand out. Being switched on tells
// the pool nothing: the next request finds that out itself.
#include <cstddef>

#include "platform/core/component.h"

class ObjectPooler;

class pooledObjectScript : public bd::Component {
public:
    pooledObjectScript(ObjectPooler& pool, std::size_t index, int layer, std::size_t slot)
        : pool_(&pool), index_(index), layer_(layer), slot_(slot) {}
    ~pooledObjectScript() override;

    void onDeactivated() override;
    void onDestroyed() override;

private:
    friend class ObjectPooler;

    ObjectPooler* pool_;  // nullptr once the pool is gone
    std::size_t index_;   // the copy's place in the pool's pooledObjects
    int layer_;           // the layer it is handed out under
    std::size_t slot_;    // its place among the copies of that layer
};
