#pragma once
// Position, rotation and scale of a scene object, local to its parent; world values derived
// and cached until something above changes.
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

#include "platform/core/block_allocator.h"

namespace bd {

class SceneObject;
class Transform;

class PoseHome;  // platform/core/pose_home.h
struct HomedPose;

// Observer of transforms: told when a watched transform's world matrix may have changed, by its
// own change or an ancestor's. A system that keeps derived data (a collider's placed shape, a
// renderer's bounds) keeps a list of what moved instead of re-reading everything it holds.
// The dirty flag carries it: a transform tells its watchers when it goes from read to changed,
// so a watcher reads the world matrix when it handles the news, and is told again at the
// next change after any read.
class TransformWatcher {
public:
    virtual void transformMoved(std::uint32_t id) = 0;

protected:
    ~TransformWatcher() = default;
};

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& sceneObject() const { return *owner_; }

    const glm::vec3& localPosition() const {
        if (home_) followHome();
        if (localStale_) settleLocal();
        return localPosition_;
    }
    const glm::quat& localRotation() const {
        if (home_) followHome();
        if (localStale_) settleLocal();
        return localRotation_;
    }
    const glm::vec3& localScale() const { return localScale_; }
    void setLocalPosition(const glm::vec3& p);
    void setLocalRotation(const glm::quat& r);
    // Both at once, as the two calls leave them: neither the pose a home keeps nor the local
    // values are worked out first, since both are written over.
    void setLocalPose(const glm::vec3& p, const glm::quat& r);
    void setLocalScale(const glm::vec3& s);

    glm::vec3 position() const { return glm::vec3(localToWorld()[3]); }
    glm::quat rotation() const {
        refresh();
        return worldRotation_;
    }
    // Scale in world space, ignoring any shear a rotated parent would add.
    glm::vec3 lossyScale() const {
        refresh();
        return worldScale_;
    }
    void setPosition(const glm::vec3& p);
    void setRotation(const glm::quat& r);
    // Both at once, as a pose handed back from a home is written: the world matrix is built
    // from them directly, and the local values are worked out from the parent only when
    // someone asks for them. `rotation` is of unit length.
    void setWorldPose(const glm::vec3& position, const glm::quat& rotation);

    // --- a world pose kept by someone else who moves it every step (pose_home.h)
    // From now on the pose is read from `home` under `id`, as it stands now; `stamp` is the
    // home's for it. False, and nothing changes, where the pose cannot live in world space: at
    // the root, or under a parent that scales unevenly.
    bool enterHome(PoseHome& home, std::uint32_t id, std::uint32_t stamp);
    bool homed() const { return home_ != nullptr; }
    PoseHome* home() const { return home_; }
    std::uint32_t homeId() const { return homeId_; }
    // The pose taken back from the home, as written there (the home lets go of it).
    void leaveHome();
    // For the home, after it moved the pose: the watchers hear of it, as of any write.
    void tellHomeMoved();
    // While homed: the pose as kept there, and the world scale its matrix is built with.
    void readHome(HomedPose& pose, glm::vec3& scale) const;

    // The reads are inline: they are asked for all the time, and are nearly always already
    // worked out.
    const glm::mat4& localToWorld() const {
        refresh();
        return world_;
    }
    // Kept beside the world matrix until it changes: children placed in world space under a
    // parent that stays put (pieces in flight) reuse it instead of inverting it every time.
    const glm::mat4& worldToLocal() const {
        refresh();
        if (inverseStale_) invertWorld();
        return inverses_->world;
    }
    // The inverse of the world rotation, kept the same way: what setRotation turns by.
    const glm::quat& inverseRotation() const {
        refresh();
        if (inverseRotationStale_) invertRotation();
        return inverses_->rotation;
    }
    glm::vec3 transformPoint(const glm::vec3& p) const;
    glm::vec3 inverseTransformPoint(const glm::vec3& p) const;

    Transform* parent() const { return parent_; }
    using Children = std::vector<Transform*, BlockAllocator<Transform*>>;
    const Children& children() const { return children_; }
    std::size_t childCount() const { return children_.size(); }
    Transform* child(std::size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    bool isAncestorOf(const Transform& other) const;
    // Goes up at every change of the world matrix, whoever made it, and when a watcher or a
    // child is added: a system that keeps a copy of the pose, or writes it without asking who
    // hears of it, knows when to look again.
    std::uint32_t changes() const {
        if (home_) followHome();
        return changes_;
    }
    // Changed since its world matrix was last worked out.
    bool worldStale() const { return dirty_; }
    bool watched() const { return !watches_.empty(); }
    bool watchedBy(const TransformWatcher& watcher) const {
        for (const Watch& w : watches_)
            if (w.watcher == &watcher) return true;
        return false;
    }

    // Re-parents; with keepWorld the object stays where it is in the world. Scene objects
    // call this through SceneObject::setParent so that activation follows.
    bool setParentRaw(Transform* newParent, bool keepWorld);

    // The id comes back in transformMoved; one watcher may watch under several ids.
    void addWatcher(TransformWatcher& watcher, std::uint32_t id);
    void removeWatcher(TransformWatcher& watcher, std::uint32_t id);
    // The ids this watcher watches this transform under, in the order they were added.
    template <class F>
    void forEachWatch(const TransformWatcher& watcher, F&& visit) const {
        for (const Watch& w : watches_)
            if (w.watcher == &watcher) visit(w.id);
    }

private:
    struct Watch {
        TransformWatcher* watcher;
        std::uint32_t id;
    };

    void markDirty();
    void tellMoved();
    // The two halves of a pose written in world space around its matrix: false from the first
    // where the pose must go through the local values instead.
    bool beginWorldPose();
    void endWorldPose(const glm::quat& rotation);
    // The matrix and rotation stored.
    void finishWorldPose() {
        ++changes_;
        dirty_ = false;
        localStale_ = true;
        inverseStale_ = inverseRotationStale_ = true;
    }
    void refresh() const {
        if (home_) followHome();
        if (dirty_) recompute();
    }
    // The matrix built again from the home's pose where it moved since the last look.
    void followHome() const;
    void recompute() const;
    void settleLocal() const;
    void invertWorld() const;
    void invertRotation() const;

    SceneObject* owner_;
    Transform* parent_ = nullptr;
    Children children_;
    std::vector<Watch, BlockAllocator<Watch>> watches_;
    // Of a pose written in world space, worked out when asked for (localStale_).
    mutable glm::vec3 localPosition_{0.0f};
    mutable glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};

    mutable std::uint32_t changes_ = 0;
    PoseHome* home_ = nullptr;
    std::uint32_t homeId_ = 0;
    mutable std::uint32_t homeStamp_ = 0;
    // Side by side, as a pose written in world space sets all four at once.
    mutable bool dirty_ = true;
    mutable bool localStale_ = false;           // never while dirty_
    mutable bool inverseStale_ = true;          // the kept inverses are of an older world matrix
    mutable bool inverseRotationStale_ = true;  // and rotation
    // The world matrix turns and scales alike on every axis (no ancestor scales unevenly),
    // so a child's can be built from its world rotation and scale.
    mutable bool similar_ = true;
    mutable glm::mat4 world_{1.0f};
    struct Inverses {
        glm::mat4 world{1.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    // Made on the first use only: most transforms are never asked for them.
    mutable std::unique_ptr<Inverses> inverses_;
    mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 worldScale_{1.0f};
};

}  // namespace bd
