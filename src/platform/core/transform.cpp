#include "platform/core/transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace bd {

void Transform::setLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    markDirty();
}
void Transform::setLocalRotation(const glm::quat& r) {
    localRotation_ = glm::normalize(r);
    markDirty();
}
void Transform::setLocalScale(const glm::vec3& s) {
    localScale_ = s;
    markDirty();
}

void Transform::setPosition(const glm::vec3& p) {
    setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p);
}

void Transform::setRotation(const glm::quat& r) {
    setLocalRotation(parent_ ? parent_->inverseRotation() * r : r);
}

void Transform::invertWorld() const {
    if (!inverses_) inverses_ = std::make_unique<Inverses>();
    inverses_->world = glm::inverse(world_);
    inverseStale_ = false;
}

void Transform::invertRotation() const {
    if (!inverses_) inverses_ = std::make_unique<Inverses>();
    inverses_->rotation = glm::inverse(worldRotation_);
    inverseRotationStale_ = false;
}

glm::vec3 Transform::transformPoint(const glm::vec3& p) const { return glm::vec3(localToWorld() * glm::vec4(p, 1.0f)); }

glm::vec3 Transform::inverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(worldToLocal() * glm::vec4(p, 1.0f));
}

bool Transform::isAncestorOf(const Transform& other) const {
    for (const Transform* t = other.parent_; t; t = t->parent_)
        if (t == this) return true;
    return false;
}

bool Transform::setParentRaw(Transform* newParent, bool keepWorld) {
    if (newParent == parent_) return true;
    if (newParent == this || (newParent && isAncestorOf(*newParent))) return false;
    glm::vec3 worldPos{}, worldScale{};
    glm::quat worldRot{};
    if (keepWorld) {
        worldPos = position();
        worldRot = rotation();
        worldScale = lossyScale();
    }
    if (parent_) std::erase(parent_->children_, this);
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    if (keepWorld) {
        if (parent_) {
            const glm::vec3 ps = parent_->lossyScale();
            localPosition_ = parent_->inverseTransformPoint(worldPos);
            localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * worldRot);
            localScale_ = glm::vec3(ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                                    ps.z != 0 ? worldScale.z / ps.z : 0);
        } else {
            localPosition_ = worldPos;
            localRotation_ = worldRot;
            localScale_ = worldScale;
        }
    }
    markDirty();
    return true;
}

void Transform::markDirty() {
    // A read refreshes the ancestors first, so below a changed transform everything is changed
    // already and its watchers told.
    if (dirty_) return;
    dirty_ = true;
    for (const Watch& w : watches_) w.watcher->transformMoved(w.id);
    for (Transform* c : children_) c->markDirty();
}

void Transform::addWatcher(TransformWatcher& watcher, std::uint32_t id) {
    watches_.push_back({&watcher, id});
    refresh();  // armed: the next change tells it
}

void Transform::removeWatcher(TransformWatcher& watcher, std::uint32_t id) {
    for (auto it = watches_.rbegin(); it != watches_.rend(); ++it)
        if (it->watcher == &watcher && it->id == id) {
            watches_.erase(std::next(it).base());
            return;
        }
}

void Transform::recompute() const {
    // Translation, rotation and scale put together at once: the product of the three matrices
    // has these entries, without two full matrix products. Adding zero makes a negative zero
    // come out as the products would make it.
    const glm::mat3 turn = glm::mat3_cast(localRotation_);
    glm::mat4 local;
    local[0] = glm::vec4(turn[0] * localScale_.x, 0.0f);
    local[1] = glm::vec4(turn[1] * localScale_.y, 0.0f);
    local[2] = glm::vec4(turn[2] * localScale_.z, 0.0f);
    local[3] = glm::vec4(localPosition_ + 0.0f, 1.0f);
    if (parent_) {
        world_ = parent_->localToWorld() * local;
        worldRotation_ = glm::normalize(parent_->worldRotation_ * localRotation_);
        worldScale_ = parent_->worldScale_ * localScale_;
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    dirty_ = false;
    inverseStale_ = inverseRotationStale_ = true;
}

}  // namespace bd
