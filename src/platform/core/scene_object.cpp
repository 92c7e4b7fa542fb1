/*
 * Ties an object's place in the hierarchy to the activation of its components. The effective state
 * follows from the object's own flag, its destruction and its parent's state; when it changes, the
 * object's components are handled first and its children after them. Hooks stay silent until
 * awaken, and from then on attaching a component to an active object runs them at once. A hook may
 * change the object it runs on, so the loops go by index and check the state again at each step.
 */
#include "platform/core/scene_object.h"

#include "platform/core/log.h"
#include "platform/core/world.h"

namespace bd {

SceneObject::SceneObject(World& world, std::string_view name)
    : world_(&world), name_(world.names().intern(name)), transform_(*this) {}

SceneObject::~SceneObject() = default;

// The pointer moves to another interned string; the old text is not edited.
void SceneObject::setName(std::string_view name) { name_ = world_->names().intern(name); }

void SceneObject::setLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::error("object layer " + std::to_string(layer) + " of '" + *name_ + "' is outside 0..31");
        return;
    }
    layer_ = layer;
}

SceneObject* SceneObject::parent() const {
    Transform* p = transform_.parent();
    return p ? &p->sceneObject() : nullptr;
}

std::vector<SceneObject*> SceneObject::children() const {
    // A snapshot, so the caller may re-parent objects while walking it.
    std::vector<SceneObject*> out;
    out.reserve(transform_.childCount());
    for (Transform* c : transform_.children()) out.push_back(&c->sceneObject());
    return out;
}

void SceneObject::setParent(SceneObject* newParent, bool keepWorld) {
    if (newParent && &newParent->world() != world_) {
        Log::error("cannot parent '" + *name_ + "' to an object of another world");
        return;
    }
    // Refuses a cycle before changing anything. Keeping the current parent counts as success.
    if (!transform_.setParentRaw(newParent ? &newParent->transform() : nullptr, keepWorld)) {
        Log::error("cannot parent '" + *name_ + "' under itself or its own child");
        return;
    }
    if (newParent) survivesLoads_ = false;  // only roots survive loads by themselves
    // The new parent may be in another state: an active object moved under an inactive one
    // switches off here.
    refreshActivation();
}

SceneObject* SceneObject::findChild(std::string_view name) const {
    for (Transform* c : transform_.children())
        if (c->sceneObject().name() == name) return &c->sceneObject();
    return nullptr;
}

SceneObject* SceneObject::findDescendant(std::string_view name) const {
    for (Transform* c : transform_.children()) {
        SceneObject& o = c->sceneObject();
        // A child is tested before its own subtree, and that subtree before the next sibling, so a
        // deep match under the first child wins over a direct second child.
        if (o.name() == name) return &o;
        if (SceneObject* found = o.findDescendant(name)) return found;
    }
    return nullptr;
}

void SceneObject::dontDestroyOnLoad() {
    if (parent()) {
        Log::error("only a root object can survive scene loads: '" + *name_ + "'");
        return;
    }
    survivesLoads_ = true;
}

void SceneObject::attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.object_ = this;
    components_.push_back(std::move(component));
    world_->registerComponent(c);
    // The new component may have hooks, so an earlier verdict no longer holds.
    plainness_ = Plainness::unknown;
    // Otherwise created_ stays false, and activateComponents runs the hooks when the object wakes
    // or switches on.
    if (awake_ && activeInHierarchy_) {
        c.created_ = true;
        c.onCreated();
        // Checked again because onCreated may have switched the object or the component off, or
        // already led to its activation.
        if (activeInHierarchy_ && c.enabled_ && !c.activeNotified_) {
            c.setActiveNotified(true);
            c.onActivated();
        }
    }
}

void SceneObject::awaken() {
    if (awake_) return;
    awake_ = true;
    // The active flag starts out true, so refreshActivation would see no change on a fresh object;
    // the first hooks have to be run from here.
    if (activeInHierarchy_) runActivationHooks(true);
}

void SceneObject::refreshActivation() {
    const SceneObject* p = parent();
    const bool wanted = activeSelf_ && !destroyed_ && (!p || p->activeInHierarchy_);
    // Children depend on this object only through its effective state, so when that holds, the
    // whole subtree is left alone.
    if (wanted == activeInHierarchy_) return;
    // Set before the hooks run, so that they, and any nested refresh they cause, see the new
    // state.
    activeInHierarchy_ = wanted;
    if (wanted && plainness_ == Plainness::yes) {
        activatePlainComponents();
    } else if (awake_) {
        runActivationHooks(wanted);
        if (wanted && plainness_ == Plainness::unknown) plainness_ = plainnessNow();
    }
    if (transform_.childCount() != 0) refreshChildren();
}

void SceneObject::refreshChildren() {
    // Hooks may re-parent or reorder children; walk by index and let each child re-derive.
    for (std::size_t i = 0; i < transform_.childCount(); ++i) transform_.child(i)->sceneObject().refreshActivation();
}

void SceneObject::runActivationHooks(bool nowActive) {
    if (nowActive)
        activateComponents();
    else
        deactivateComponents();
}

void SceneObject::activateComponents() {
    // A component added by a hook lengthens the list and may have had its hooks run by attach
    // already; created_ and activeNotified_ keep them from running twice.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        if (!activeInHierarchy_) break;  // a hook switched the object off again
        Component& c = *components_[i];
        if (!c.created_) {
            c.created_ = true;
            c.onCreated();
        }
        if (activeInHierarchy_ && c.enabled_ && !c.activeNotified_) {
            c.setActiveNotified(true);
            if (c.ownsActivated_) c.onActivated();
        }
    }
}

SceneObject::Plainness SceneObject::plainnessNow() const {
    // activatePlainComponents reads the first component unchecked, so an empty object must never
    // count as plain.
    if (components_.empty()) return Plainness::no;
    Plainness now = Plainness::yes;
    for (const auto& c : components_) {
        if (c->hooks_ != 0 || c->ownsActivated_) return Plainness::no;
        // Created and started are for good: plain once they are.
        if (!c->created_ || !c->started_) now = Plainness::unknown;
    }
    return now;
}

void SceneObject::deactivateComponents() {
    for (std::size_t i = 0; i < components_.size(); ++i) {
        if (activeInHierarchy_) break;  // a hook switched the object back on
        Component& c = *components_[i];
        // Done outside the check below, so routines of a disabled component end too, and before
        // onDeactivated.
        if (c.routineCount_ != 0) world_->routines().stopAllOf(c);
        // Only a component that was marked active is told, which keeps the two notifications
        // paired.
        if (c.activeNotified_) {
            c.setActiveNotified(false);
            c.onDeactivated();
        }
    }
}

}  // namespace bd
