#include "hazards/brokenBoxPool.h"

#include <string>

#include "hazards/brokenBoxScript.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"

brokenBoxPool* brokenBoxPool::SharedInstance = nullptr;

brokenBoxPool::~brokenBoxPool() {
    releaseVersions();
    if (SharedInstance == this) SharedInstance = nullptr;
}

void brokenBoxPool::onCreated() {
    SharedInstance = this;
    releaseVersions();
    stock_.assign(kinds.size(), Stock{});
    for (std::size_t k = 0; k < kinds.size(); ++k)
        for (int n = 0; n < kinds[k].madeAtStart; ++n) makeAhead(k);
    // The warm-up waits for play: a level that is only looked at pays nothing for it.
    setEnabled(false);
}

void brokenBoxPool::onDestroyed() {
    // Versions going in the same unload must not reach back into a pool that is gone.
    releaseVersions();
    if (SharedInstance == this) SharedInstance = nullptr;
}

void brokenBoxPool::update() {
    // Round the kinds, one copy each, so that every cut is ready about as early.
    int made = 0;
    for (std::size_t looked = 0; looked < stock_.size() && made < madePerFrame;) {
        const std::size_t k = nextAhead_;
        nextAhead_ = (nextAhead_ + 1) % stock_.size();
        if (stock_[k].made < static_cast<std::size_t>(kinds[k].madeAhead)) {
            makeAhead(k);
            ++made;
            looked = 0;
        } else {
            ++looked;
        }
    }
    if (made < madePerFrame || madePerFrame <= 0) setEnabled(false);
}

brokenBoxScript* brokenBoxPool::handOut(brokenBoxKind kind, bd::SceneObject& box) {
    if (kind >= stock_.size()) return nullptr;
    if (!playBegun_) {
        playBegun_ = true;
        setEnabled(true);
    }
    Stock& stock = stock_[kind];
    brokenBoxScript* version = nullptr;
    while (!version && !stock.free.empty()) {
        version = versions_[stock.free.back()];
        stock.free.pop_back();
    }
    if (!version) {
        version = make(kind);
        if (!version) return nullptr;
        stock.free.pop_back();
    }
    version->inUse_ = true;
    bd::SceneObject& object = version->sceneObject();
    // Its local pose is the one its template gave it: under the box, its pieces start where
    // a version built into the box would.
    object.setParent(&box, false);
    object.setActive(true);
    return version;
}

std::size_t brokenBoxPool::madeCount(brokenBoxKind kind) const { return kind < stock_.size() ? stock_[kind].made : 0; }

std::size_t brokenBoxPool::freeCount(brokenBoxKind kind) const {
    if (kind >= stock_.size()) return 0;
    std::size_t n = 0;
    for (std::size_t index : stock_[kind].free) n += versions_[index] ? 1 : 0;
    return n;
}

brokenBoxScript* brokenBoxPool::make(std::size_t kind) {
    const bd::ObjectTemplate& versionTemplate = kinds[kind].version;
    if (!versionTemplate.build) {
        bd::Log::error("shattered box kind " + std::to_string(kind) + " has no template");
        return nullptr;
    }
    bd::SceneObject& copy = world().instantiate(versionTemplate);
    copy.setActive(false);
    auto* version = copy.getComponent<brokenBoxScript>();
    if (!version) {
        bd::Log::error("shattered box template '" + versionTemplate.name + "' has no brokenBoxScript");
        world().destroy(copy);
        return nullptr;
    }
    version->pool_ = this;
    version->index_ = versions_.size();
    version->kind_ = static_cast<brokenBoxKind>(kind);
    versions_.push_back(version);
    ++stock_[kind].made;
    stock_[kind].free.push_back(version->index_);
    return version;
}

void brokenBoxPool::makeAhead(std::size_t kind) {
    // Brought to life once and switched off again: the pieces put themselves at rest now, not
    // in the frame of the break that first takes the version.
    if (brokenBoxScript* version = make(kind)) {
        version->sceneObject().setActive(true);
        version->sceneObject().setActive(false);
    }
}

void brokenBoxPool::giveBack(brokenBoxScript& version) {
    if (!version.inUse_) return;
    version.inUse_ = false;
    stock_[version.kind_].free.push_back(version.index_);
    // Switched off where it is; the next hand-out moves it.
    version.sceneObject().setActive(false);
}

void brokenBoxPool::versionGone(std::size_t index) {
    if (index < versions_.size()) versions_[index] = nullptr;
}

void brokenBoxPool::releaseVersions() {
    for (brokenBoxScript* version : versions_)
        if (version) version->pool_ = nullptr;
    versions_.clear();
    stock_.clear();
    nextAhead_ = 0;
    playBegun_ = false;
}
