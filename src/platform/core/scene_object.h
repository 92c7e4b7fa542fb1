#pragma once
// A scene object: name, object layer, own active flag and active-in-hierarchy state, a
// transform and an ordered list of components. Objects are made and owned by the World.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/component_list.h"
#include "platform/core/transform.h"

namespace bd {

class World;

namespace detail {
// The object a component being constructed belongs to, so constructors can reach it.
extern thread_local SceneObject* constructingFor;
}  // namespace detail

class SceneObject final {
public:
    SceneObject(World& world, std::string_view name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    static void* operator new(std::size_t size) { return BlockPool::allocateShared(size); }
    static void operator delete(void* block, std::size_t size) noexcept { BlockPool::releaseShared(block, size); }

    World& world() const { return *world_; }
    const std::string& name() const { return *name_; }
    void setName(std::string_view name);
    int layer() const { return layer_; }
    void setLayer(int layer);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    SceneObject* parent() const;
    std::vector<SceneObject*> children() const;
    void setParent(SceneObject* parent, bool keepWorld = true);
    SceneObject* findChild(std::string_view name) const;       // direct children only
    SceneObject* findDescendant(std::string_view name) const;  // whole subtree, depth first

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active) {
        if (activeSelf_ == active || destroyed_) return;
        activeSelf_ = active;
        // Off until now, so inactive in the hierarchy too. A pooled copy being handed out
        // switches on here, inline, with no hook to run.
        if (active && switchesOnAlone()) {
            activeInHierarchy_ = true;
            activatePlainComponents();
        } else {
            refreshActivation();
        }
    }

    void dontDestroyOnLoad();
    bool survivesLoads() const { return survivesLoads_; }
    bool destroyPending() const { return destroyPending_; }
    // Destroyed, its memory not yet gone: until the end of its frame, or of its scene's teardown.
    bool destroyed() const { return destroyed_; }

    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        static_assert(alignof(T) <= BlockPool::granule, "the block pool does not over-align");
        SceneObject* previous = detail::constructingFor;
        detail::constructingFor = this;
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        detail::constructingFor = previous;
        owned->hooks_ = Component::hooksOf<T>();
        owned->ownsActivated_ = Component::ownsActivated<T>();
        owned->ownsDestroyed_ = Component::ownsDestroyed<T>();
        T& component = *owned;
        attach(std::move(owned));
        return component;
    }

    template <class T>
    T* getComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }

    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = getComponent<T>()) return t;
        for (Transform* c : transform_.children())
            if (auto* t = c->sceneObject().getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }

    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (Transform* c : transform_.children()) c->sceneObject().getComponentsInChildren<T>(out, includeInactive);
    }

    std::span<const std::unique_ptr<Component>> components() const { return components_.all(); }

private:
    friend class World;

    void attach(std::unique_ptr<Component> component);
    // Brings the object to life once its builder is done: created/activated hooks.
    void awaken();
    // Recomputes active-in-hierarchy from the parent, running hooks for what changed.
    void refreshActivation();
    void refreshChildren();
    void runActivationHooks(bool nowActive);
    void activateComponents();
    void deactivateComponents();
    // Plain: there are components, each created and started, with no activation hook and in
    // no pass; switching them on runs no hook and touches no list, so it is a loop of flags and
    // counts. Looked for when an object is switched on again, not when it is built (most
    // objects never are); settled once known, until another component comes.
    enum class Plainness : std::uint8_t { unknown, no, yes };
    Plainness plainnessNow() const;
    void activatePlainComponents() {
        // A plain object has a component, so the first needs no check.
        const std::unique_ptr<Component>* next = components_.begin();
        const std::unique_ptr<Component>* const end = components_.end();
        do {
            Component& c = **next;
            if (c.enabled_ && !c.activeNotified_) c.countActivation();
        } while (++next != end);
    }
    // Switching on now would run no hook and reach no other object: plain components, no
    // children, and no parent or an active one.
    bool switchesOnAlone() const {
        const Transform* parent = transform_.parent();
        return plainness_ == Plainness::yes && transform_.childCount() == 0 &&
               (!parent || parent->sceneObject().activeInHierarchy_);
    }

    World* world_;
    const std::string* name_;  // kept by the world's name table
    Transform transform_;
    ComponentList components_;
    std::uint32_t worldIndex_ = 0;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool awake_ = false;
    bool survivesLoads_ = false;
    bool destroyPending_ = false;
    bool destroyed_ = false;
    Plainness plainness_ = Plainness::unknown;  // yes implies awake_
};

}  // namespace bd
