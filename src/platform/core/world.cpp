#include "platform/core/world.h"

#include <algorithm>

#include "platform/core/log.h"

namespace bd {
namespace {
World* currentWorld = nullptr;
}

World::World(std::uint64_t seed) : random_(seed), previousCurrent_(currentWorld) { currentWorld = this; }

World::~World() {
    destroyAll();
    if (currentWorld == this) currentWorld = previousCurrent_;
}

World* World::current() { return currentWorld; }

// --- objects

SceneObject& World::createObject(std::string name, SceneObject* parent) {
    return adopt(std::make_unique<SceneObject>(*this, std::move(name)), parent);
}

SceneObject& World::adopt(std::unique_ptr<SceneObject> owned, SceneObject* parent) {
    SceneObject& object = *owned;
    object.worldIndex_ = objects_.size();
    objects_.push_back(std::move(owned));
    ++liveObjects_;
    if (parent) object.setParent(parent, false);
    if (buildDepth_ > 0)
        pendingAwake_.push_back(&object);
    else
        object.awaken();
    return object;
}

SceneObject& World::instantiate(const ObjectTemplate& objectTemplate, SceneObject* parent) {
    beginBuild();
    SceneObject& root = objectTemplate.build(*this);
    root.setLayer(objectTemplate.layer);
    if (parent) root.setParent(parent, false);
    endBuild();
    return root;
}

void World::endBuild() {
    if (buildDepth_ == 0 || --buildDepth_ > 0) return;
    // Hooks run here may build more objects; those come to life at once. A build inside a
    // hook (a pool filling itself when created) wakes only its own objects, so take this
    // build's objects out first.
    std::deque<SceneObject*> built = std::exchange(pendingAwake_, {});
    while (!built.empty()) {
        SceneObject* object = built.front();
        built.pop_front();
        if (!object->destroyed_) object->awaken();
    }
}

void World::registerComponent(Component& component) {
    component.worldIndex_ = components_.size();
    component.serial_ = nextSerial_++;
    components_.push_back(&component);
}

void World::componentActivated(Component& component) {
    if (component.activeSlot_ != static_cast<std::size_t>(-1)) return;
    if (!active_.empty() && active_.back() && active_.back()->serial_ > component.serial_) activeUnsorted_ = true;
    if (!active_.empty() && !active_.back()) activeUnsorted_ = true;  // a hole at the end hides the order
    component.activeSlot_ = active_.size();
    active_.push_back(&component);
    if (!activeUnsorted_) activeSorted_ = active_.size();
}

void World::componentDeactivated(Component& component) {
    if (component.activeSlot_ == static_cast<std::size_t>(-1)) return;
    active_[component.activeSlot_] = nullptr;
    component.activeSlot_ = static_cast<std::size_t>(-1);
    activeHoles_ = true;
}

void World::tidyActive() {
    // Appends already know their slot; only a compaction or a sort moves the others.
    if (!activeHoles_ && !activeUnsorted_) return;
    // Close the holes, keeping track of where the part still in order ends.
    std::size_t kept = 0, sortedKept = 0;
    for (std::size_t i = 0; i < active_.size(); ++i) {
        if (i == activeSorted_) sortedKept = kept;
        if (active_[i]) active_[kept++] = active_[i];
    }
    if (activeSorted_ >= active_.size()) sortedKept = kept;
    active_.resize(kept);
    activeHoles_ = false;
    if (activeUnsorted_) {
        // Only the late arrivals are out of order: sort them and merge them in.
        const auto bySerial = [](const Component* a, const Component* b) { return a->serial_ < b->serial_; };
        const auto middle = active_.begin() + static_cast<std::ptrdiff_t>(sortedKept);
        std::sort(middle, active_.end(), bySerial);
        std::inplace_merge(active_.begin(), middle, active_.end(), bySerial);
        activeUnsorted_ = false;
    }
    activeSorted_ = active_.size();
    for (std::size_t i = 0; i < active_.size(); ++i) active_[i]->activeSlot_ = i;
}

void World::destroy(SceneObject& object) {
    if (object.destroyPending_ || object.destroyed_) return;
    object.destroyPending_ = true;
    destroyQueue_.push_back(&object);
}

SceneObject* World::find(std::string_view name) const {
    for (const auto& o : objects_)
        if (o && !o->destroyed_ && o->activeInHierarchy() && o->name() == name) return o.get();
    return nullptr;
}

SceneObject* World::findIncludingInactive(std::string_view name) const {
    for (const auto& o : objects_)
        if (o && !o->destroyed_ && o->name() == name) return o.get();
    return nullptr;
}

void World::destroyNow(SceneObject& object) {
    if (object.destroyed_) return;
    // Deactivation hooks first (they unsubscribe), then the destroyed hooks, then the memory.
    object.activeSelf_ = false;
    object.refreshActivation();
    std::vector<SceneObject*> subtree{&object};
    for (std::size_t i = 0; i < subtree.size(); ++i)
        for (Transform* c : subtree[i]->transform().children()) subtree.push_back(&c->sceneObject());
    for (SceneObject* o : subtree) {
        o->destroyed_ = true;
        for (auto& c : o->components_)
            if (c->created_) c->onDestroyed();
    }
    object.transform().setParentRaw(nullptr, false);
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        SceneObject* o = *it;
        for (auto& c : o->components_) {
            routines_.stopAllOf(c.get());
            delayedCalls_.cancelAllOf(c.get());
            componentDeactivated(*c);
            components_[c->worldIndex_] = nullptr;
        }
        graveyard_.push_back(std::move(objects_[o->worldIndex_]));
        --liveObjects_;
    }
    needsCompaction_ = true;
}

void World::compact() {
    if (!needsCompaction_) return;
    std::erase(objects_, nullptr);
    for (std::size_t i = 0; i < objects_.size(); ++i) objects_[i]->worldIndex_ = i;
    std::erase(components_, nullptr);
    for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->worldIndex_ = i;
    needsCompaction_ = false;
}

void World::destroyAll() {
    // Children go with their roots; walk until nothing is left.
    for (std::size_t i = 0; i < objects_.size(); ++i)
        if (objects_[i] && !objects_[i]->destroyed_ && !objects_[i]->parent()) destroyNow(*objects_[i]);
    destroyQueue_.clear();
    graveyard_.clear();
    compact();
}

// --- scenes

void World::loadScene(const std::string& name) {
    if (!scenes_.has(name)) {
        Log::error("there is no scene named '" + name + "'");
        return;
    }
    pendingLoad_ = name;
}

bool World::carryOutPendingLoad() {
    if (pendingLoad_.empty()) return false;
    const std::string name = std::exchange(pendingLoad_, {});
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        SceneObject* o = objects_[i].get();
        if (o && !o->destroyed_ && !o->parent() && !o->survivesLoads_) destroyNow(*o);
    }
    std::erase_if(destroyQueue_, [](SceneObject* o) { return o->destroyed_; });
    graveyard_.clear();
    compact();
    sceneName_ = name;
    ++loadCount_;
    beginBuild();
    (*scenes_.find(name))(*this);
    endBuild();
    events_.record(TraceEvents::Event{{"type", "scene_loaded"}, {"name", name}});
    sceneLoaded.raise(name);
    return true;
}

// --- frame phases

void World::beginFrame(float unscaledDeltaTime) {
    // The clocks read the start of this frame: the first frame is at 0.
    time_.time += time_.deltaTime;
    time_.unscaledTime += time_.unscaledDeltaTime;
    time_.unscaledDeltaTime = unscaledDeltaTime;
    time_.deltaTime = unscaledDeltaTime * time_.timeScale;
}

void World::runStarts() {
    tidyActive();
    const std::size_t count = active_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = active_[i];
        if (c && !c->started_ && c->isActiveAndEnabled()) {
            c->started_ = true;
            c->start();
        }
    }
}

void World::runFixedStep() {
    runStarts();
    const float frameDelta = time_.deltaTime;
    time_.deltaTime = time_.fixedDeltaTime;
    tidyActive();
    const std::size_t count = active_.size();
    for (std::size_t i = 0; i < count; ++i)
        if (Component* c = active_[i]; c && !(c->emptyHooks_ & Component::emptyFixedUpdate) && c->started_ && c->isActiveAndEnabled())
            c->fixedUpdate();
    time_.deltaTime = frameDelta;
}

void World::runStartAndUpdate() {
    runStarts();
    tidyActive();
    const std::size_t count = active_.size();
    for (std::size_t i = 0; i < count; ++i)
        if (Component* c = active_[i]; c && !(c->emptyHooks_ & Component::emptyUpdate) && c->started_ && c->isActiveAndEnabled())
            c->update();
}

void World::runRoutinesAndDelayedCalls() {
    routines_.resumeDue(time_);
    delayedCalls_.runDue(time_.time);
}

void World::runLateUpdate() {
    tidyActive();
    const std::size_t count = active_.size();
    for (std::size_t i = 0; i < count; ++i)
        if (Component* c = active_[i]; c && !(c->emptyHooks_ & Component::emptyLateUpdate) && c->started_ && c->isActiveAndEnabled())
            c->lateUpdate();
}

void World::runDestroys() {
    // Destroyed hooks may ask for more destroys; take them in the same pass.
    for (std::size_t i = 0; i < destroyQueue_.size(); ++i) {
        SceneObject* o = destroyQueue_[i];
        if (!o->destroyed_) destroyNow(*o);
    }
    destroyQueue_.clear();
    graveyard_.clear();
    compact();
}

void World::runImmediateGui() {
    tidyActive();
    const std::size_t count = active_.size();
    for (std::size_t i = 0; i < count; ++i)
        if (Component* c = active_[i]; c && !(c->emptyHooks_ & Component::emptyImmediateGui) && c->started_ && c->isActiveAndEnabled())
            c->onImmediateGui();
}

}  // namespace bd
