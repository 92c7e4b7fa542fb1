#include "platform/core/world.h"

#include <algorithm>
#include <atomic>

#include "platform/core/log.h"
#include "platform/core/wide.h"

namespace bd {
namespace {
World* currentWorld = nullptr;
// The sleep slot of one switched on but not started yet.
constexpr std::uint32_t sleepsOnceStarted = static_cast<std::uint32_t>(-2);
}  // namespace

World::World(std::uint64_t seed) : random_(seed), previousCurrent_(currentWorld) { currentWorld = this; }

World::~World() {
    destroyAll();
    if (currentWorld == this) currentWorld = previousCurrent_;
}

World* World::current() { return currentWorld; }

std::size_t World::nextServiceSlot() {
    static std::atomic<std::size_t> slots{0};
    return slots++;
}

// --- objects

SceneObject& World::createObject(std::string_view name, SceneObject* parent) {
    return adopt(std::make_unique<SceneObject>(*this, name), parent);
}

SceneObject& World::adopt(std::unique_ptr<SceneObject> owned, SceneObject* parent) {
    SceneObject& object = *owned;
    object.worldIndex_ = static_cast<std::uint32_t>(objects_.size());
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
    std::vector<SceneObject*> built = std::exchange(pendingAwake_, {});
    for (SceneObject* object : built)
        if (!object->destroyed_) object->awaken();
    // Keep the buffer for the next build.
    if (pendingAwake_.empty()) {
        built.clear();
        pendingAwake_ = std::move(built);
    }
}

void World::registerComponent(Component& component) { component.serial_ = nextSerial_++; }

void World::componentActivated(Component& component) {
    if (component.started_) {
        listForHooks(component);
    } else if (component.hooks_ == 0) {
        // Nothing to start and no pass to join: started at once, counted as the start pass
        // would have counted it.
        component.started_ = true;
        ++hookCalls_.starts;
    } else {
        starts_.add(component);
    }
}

void World::listForHooks(Component& component) {
    const std::uint8_t hooks = component.hooks_;
    if (hooks & hook::fixedUpdate) fixedUpdates_.add(component);
    if (component.sleepSlot_ == sleepsOnceStarted)
        startSleeping(component);
    else if ((hooks & hook::update) && !sleeping(component))
        updates_.add(component);
    if (hooks & hook::lateUpdate) lateUpdates_.add(component);
    if (hooks & hook::immediateGui) immediateGuis_.add(component);
}

void World::componentDeactivated(Component& component) {
    const std::uint8_t hooks = component.hooks_;
    if (hooks == 0) return;  // never listed
    if (sleeping(component)) stopSleeping(component);
    starts_.remove(component);
    if (hooks & hook::fixedUpdate) fixedUpdates_.remove(component);
    if (hooks & hook::update) updates_.remove(component);
    if (hooks & hook::lateUpdate) lateUpdates_.remove(component);
    if (hooks & hook::immediateGui) immediateGuis_.remove(component);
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
    std::vector<SceneObject*> subtree = std::move(subtreeScratch_);
    subtree.assign(1, &object);
    for (std::size_t i = 0; i < subtree.size(); ++i)
        for (Transform* c : subtree[i]->transform().children()) subtree.push_back(&c->sceneObject());
    for (SceneObject* o : subtree) {
        o->destroyed_ = true;
        for (auto& c : o->components_)
            if (c->created_ && c->ownsDestroyed_) c->onDestroyed();
    }
    object.transform().setParentRaw(nullptr, false);
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        SceneObject* o = *it;
        for (auto& c : o->components_) {
            if (c->routineCount_ != 0) routines_.stopAllOf(*c);
            if (c->firstCall_ != Component::notListed) delayedCalls_.cancelAllOf(*c);
            componentDeactivated(*c);
        }
        // A teardown frees every object it destroyed in its last pass.
        if (!tearingDown_) graveyard_.push_back(std::move(objects_[o->worldIndex_]));
        --liveObjects_;
    }
    subtree.clear();
    subtreeScratch_ = std::move(subtree);
}

void World::compact() {
    // The holes stay until they are half the list: a frame that destroys one object must not
    // pay for walking all of them.
    if ((objects_.size() - liveObjects_) * 2 <= objects_.size()) return;
    std::erase(objects_, nullptr);
    for (std::size_t i = 0; i < objects_.size(); ++i) objects_[i]->worldIndex_ = static_cast<std::uint32_t>(i);
}

void World::sweepAfterTeardown(TeardownSweep& facility) {
    if (std::find(sweeps_.begin(), sweeps_.end(), &facility) == sweeps_.end()) sweeps_.push_back(&facility);
}

void World::tearDown(bool survivorsStay) {
    tearingDown_ = true;
    // Roots one after another, as a destroy of each would; objects made by their hooks are
    // roots further on and go too.
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        SceneObject* o = objects_[i].get();
        if (o && !o->destroyed_ && !o->parent() && !(survivorsStay && o->survivesLoads_)) destroyNow(*o);
    }
    // A sweep may not ask for another.
    for (TeardownSweep* facility : std::exchange(sweeps_, {})) facility->sweepAfterTeardown();
    tearingDown_ = false;
    std::erase_if(destroyQueue_, [](SceneObject* o) { return o->destroyed_; });
    graveyard_.clear();
    // The memory in one pass that closes the list up as well.
    std::size_t kept = 0;
    for (std::unique_ptr<SceneObject>& o : objects_) {
        if (!o) continue;
        if (o->destroyed_) {
            o.reset();
            continue;
        }
        o->worldIndex_ = static_cast<std::uint32_t>(kept);
        if (&objects_[kept] != &o) objects_[kept] = std::move(o);
        ++kept;
    }
    objects_.resize(kept);
}

void World::destroyAll() {
    tearDown(false);
    destroyQueue_.clear();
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
    tearDown(true);
    sceneName_ = name;
    ++loadCount_;
    beginBuild();
    (*scenes_.find(name))(*this);
    endBuild();
    events_.push({.kind = eventKind(EngineEvent::sceneLoaded), .text = events_.keep(name)});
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
    starts_.tidy();
    // Components that come to life during this pass start at the next one.
    const std::size_t count = starts_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = starts_[i];
        if (c && !c->started_ && c->isActiveAndEnabled()) {
            c->started_ = true;
            starts_.remove(*c);
            listForHooks(*c);
            ++hookCalls_.starts;
            c->start();
        }
    }
}

std::uint64_t World::runPass(PassList& list, void (Component::*hook)()) {
    list.tidy();
    // Components that come to life (or come back) during the pass wait for the next one; those
    // that leave are skipped.
    const std::size_t count = list.size();
    std::uint64_t calls = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (Component* c = list[i]; c && c->isActiveAndEnabled()) {
            ++calls;
            (c->*hook)();
        }
    }
    return calls;
}

void World::runFixedStep() {
    runStarts();
    const float frameDelta = time_.deltaTime;
    time_.deltaTime = time_.fixedDeltaTime;
    hookCalls_.fixedUpdates += runPass(fixedUpdates_, &Component::fixedUpdate);
    time_.deltaTime = frameDelta;
}

void World::sleepUpdatesWhile(Component& component, float& clock, float until) {
    if (!component.activeNotified_ || !(component.hooks_ & hook::update)) return;
    const Sleeper sleeper{clock, until, &clock, &component};
    if (sleeping(component)) stopSleeping(component);
    if (!component.started_) {
        // Listed by the start pass, not before: it sleeps from then on.
        component.sleepSlot_ = sleepsOnceStarted;
        sleepersToStart_.push_back(sleeper);
        return;
    }
    listSleeper(sleeper);
    updates_.remove(component);
}

void World::listSleeper(const Sleeper& sleeper) {
    sleeper.component->sleepSlot_ = static_cast<std::uint32_t>(sleepers_.size());
    sleepers_.push_back(sleeper);
    sleepClocks_.push_back(sleeper.clock);
    sleepUntils_.push_back(sleeper.until);
}

void World::startSleeping(Component& component) {
    const auto it = std::find_if(sleepersToStart_.begin(), sleepersToStart_.end(),
                                 [&](const Sleeper& s) { return s.component == &component; });
    listSleeper(*it);
    *it = sleepersToStart_.back();
    sleepersToStart_.pop_back();
}

void World::stopSleeping(Component& component) {
    const std::uint32_t slot = std::exchange(component.sleepSlot_, Component::notListed);
    if (slot == sleepsOnceStarted) {
        std::erase_if(sleepersToStart_, [&](const Sleeper& s) { return s.component == &component; });
        return;
    }
    *sleepers_[slot].home = sleepClocks_[slot];
    if (slot + 1 != sleepers_.size()) {
        sleepers_[slot] = sleepers_.back();
        sleepClocks_[slot] = sleepClocks_.back();
        sleepUntils_[slot] = sleepUntils_.back();
        sleepers_[slot].component->sleepSlot_ = slot;
    }
    sleepers_.pop_back();
    sleepClocks_.pop_back();
    sleepUntils_.pop_back();
}

void World::wakeSleepers() {
    const float dt = time_.deltaTime;
    float* const clocks = sleepClocks_.data();
    const float* const untils = sleepUntils_.data();
    const std::size_t count = sleepClocks_.size();
    std::size_t i = 0;
    // The very sum and comparison its hook would make.
    const auto advance = [&](std::size_t k) {
        const float sum = clocks[k] + dt;
        if (sum <= untils[k])
            clocks[k] = sum;
        else
            woken_.push_back(sleepers_[k].component);
    };
    // Four at a time, the same single-precision sums and comparisons; a four with one to wake
    // goes one by one.
    const Float4 dt4 = Float4::splat(dt);
    for (; i + 4 <= count; i += 4) {
        const Float4 sum = Float4::loadUnaligned(clocks + i) + dt4;
        if (signs(sum <= Float4::loadUnaligned(untils + i)) == 0xF) {
            sum.storeUnaligned(clocks + i);
            continue;
        }
        for (std::size_t k = i; k < i + 4; ++k) advance(k);
    }
    for (; i < count; ++i) advance(i);
    // Its hook adds this frame's time itself; the pass's tidy puts it back in creation order.
    for (Component* c : woken_) {
        stopSleeping(*c);
        updates_.add(*c);
    }
    woken_.clear();
}

void World::runStartAndUpdate() {
    runStarts();
    if (!sleepers_.empty()) wakeSleepers();
    hookCalls_.updates += runPass(updates_, &Component::update);
}

void World::runRoutinesAndDelayedCalls() {
    routines_.resumeDue(time_);
    delayedCalls_.runDue(time_.time);
}

void World::runLateUpdate() { hookCalls_.lateUpdates += runPass(lateUpdates_, &Component::lateUpdate); }

void World::runDestroys() {
    if (destroyQueue_.empty()) return;  // most frames destroy nothing
    // Destroyed hooks may ask for more destroys; take them in the same pass.
    for (std::size_t i = 0; i < destroyQueue_.size(); ++i) {
        SceneObject* o = destroyQueue_[i];
        if (!o->destroyed_) destroyNow(*o);
    }
    destroyQueue_.clear();
    graveyard_.clear();
    compact();
}

void World::runImmediateGui() { hookCalls_.immediateGuis += runPass(immediateGuis_, &Component::onImmediateGui); }

void World::endFrame() {
    ++time_.frameCount;
    hookCallsLastFrame_ = hookCalls_;
    hookCallsTotal_ += hookCalls_;
    hookCalls_ = {};
}

}  // namespace bd
