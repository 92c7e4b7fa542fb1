#include "pool/pooledObjectScript.h"

#include "platform/core/scene_object.h"
#include "pool/ObjectPooler.h"

pooledObjectScript::~pooledObjectScript() {
    // A copy that was never handed out has no destroyed hook; its memory going is the last word.
    if (pool_) pool_->copyGone(index_);
}

void pooledObjectScript::onDeactivated() {
    if (pool_ && !sceneObject().activeInHierarchy()) pool_->copyFreed(layer_, slot_);
}

void pooledObjectScript::onDestroyed() {
    if (pool_) pool_->copyGone(index_);
    pool_ = nullptr;
}
