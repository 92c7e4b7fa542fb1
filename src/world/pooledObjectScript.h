#pragma once
// Rides on the root of every pooled copy and tells its pool when the copy becomes used or free.
// The activation hooks run exactly when the copy's active-in-hierarchy state flips, parent
// changes included, so the pool never has to look at its copies to find a free one.
#include <cstddef>

#include "platform/core/component.h"

class ObjectPooler;

class pooledObjectScript : public bd::Component {
public:
    pooledObjectScript(ObjectPooler& pool, std::size_t index) : pool_(&pool), index_(index) {}
    ~pooledObjectScript() override;

    void onActivated() override;
    void onDeactivated() override;
    void onDestroyed() override;

private:
    friend class ObjectPooler;

    ObjectPooler* pool_;  // nullptr once the pool is gone
    std::size_t index_;   // the copy's place in the pool's pooledObjects
};
