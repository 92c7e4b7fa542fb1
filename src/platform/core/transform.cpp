#include "platform/core/transform.h"

#include <algorithm>
#include <cstdint>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/pose_home.h"
#include "platform/core/quat_lanes.h"
#include "platform/core/wide.h"

namespace bd {
namespace {

// glm::normalize(a * b), every bit the same.
glm::quat unitProduct(const glm::quat& a, const glm::quat& b) {
    static_assert(sizeof(glm::quat) == 4 * sizeof(float));
    glm::quat out;
    quatNormalized(quatProduct(Float4::loadUnaligned(&a.x), Float4::loadUnaligned(&b.x))).storeUnaligned(&out.x);
    return out;
}

// One column of glm::mat3_cast times its scale: lane i is 2(a*b + c*d), with c*d negated in
// lane `negated`, taken from 1 in lane `diagonal`. The same products and sums as there, so
// every bit is the same.
Float4 turnedColumn(Float4 a, Float4 b, Float4 c, Float4 d, int negated, int diagonal, float scale) {
    auto lane = [](int i, std::uint32_t bits) {
        return Float4::setBits(i == 0 ? bits : 0, i == 1 ? bits : 0, i == 2 ? bits : 0, i == 3 ? bits : 0);
    };
    const Float4 sum = a * b + ((c * d) ^ lane(negated, 0x80000000u));
    const Float4 twice = sum + sum;
    const Float4 entries = select(lane(diagonal, 0xffffffffu), Float4::splat(1.0f) - twice, twice);
    const Float4 firstThree = Float4::setBits(0xffffffffu, 0xffffffffu, 0xffffffffu, 0);
    return (entries * Float4::splat(scale)) & firstThree;
}

// Lanes a, b, c of v, then its last.
template <int a, int b, int c>
Float4 lanes(Float4 v) {
    return Float4::shuffle<a, b, c, 3>(v, v);
}

// The matrix that turns by unit quaternion q, scales by s and then moves to p.
void placeTurned(glm::mat4& m, const glm::quat& q, const glm::vec3& s, const glm::vec3& p) {
    const Float4 v = Float4::loadUnaligned(&q.x);  // lanes x y z w
    constexpr int x = 0, y = 1, z = 2, w = 3;
    // 1 - 2(yy + zz), 2(xy + wz), 2(xz - wy)
    turnedColumn(lanes<y, x, x>(v), lanes<y, y, z>(v), lanes<z, w, w>(v), lanes<z, z, y>(v), 2, 0, s.x)
        .storeUnaligned(&m[0][0]);
    // 2(xy - wz), 1 - 2(xx + zz), 2(yz + wx)
    turnedColumn(lanes<x, x, y>(v), lanes<y, x, z>(v), lanes<w, z, w>(v), lanes<z, z, x>(v), 0, 1, s.y)
        .storeUnaligned(&m[1][0]);
    // 2(xz + wy), 2(yz - wx), 1 - 2(xx + yy)
    turnedColumn(lanes<x, y, x>(v), lanes<z, z, x>(v), lanes<w, w, y>(v), lanes<y, x, y>(v), 1, 2, s.z)
        .storeUnaligned(&m[2][0]);
    m[3] = glm::vec4(p, 1.0f);
}

// Out of line: a pose written in world space rarely goes this way, and its write stays short.
[[gnu::noinline]] void setPoseThroughLocal(Transform& t, const glm::vec3& p, const glm::quat& r) {
    t.setPosition(p);
    t.setRotation(r);
}

}  // namespace

void Transform::setLocalPosition(const glm::vec3& p) {
    if (home_) leaveHome();
    if (localStale_) settleLocal();
    localPosition_ = p;
    markDirty();
}
void Transform::setLocalRotation(const glm::quat& r) {
    if (home_) leaveHome();
    if (localStale_) settleLocal();
    localRotation_ = glm::normalize(r);
    markDirty();
}
void Transform::setLocalPose(const glm::vec3& p, const glm::quat& r) {
    if (home_) {
        PoseHome* home = home_;
        home_ = nullptr;
        home->poseLeft(homeId_);
    }
    localStale_ = false;
    localPosition_ = p;
    localRotation_ = glm::normalize(r);
    markDirty();
}
void Transform::setLocalScale(const glm::vec3& s) {
    if (home_) leaveHome();
    if (localStale_) settleLocal();
    localScale_ = s;
    markDirty();
}

void Transform::setPosition(const glm::vec3& p) {
    if (home_) leaveHome();
    setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p);
}

void Transform::setRotation(const glm::quat& r) {
    if (home_) leaveHome();
    if (!parent_) return setLocalRotation(r);
    if (localStale_) settleLocal();
    localRotation_ = unitProduct(parent_->inverseRotation(), r);
    markDirty();
}

[[gnu::always_inline]] inline bool Transform::beginWorldPose() {
    if (parent_) parent_->refresh();
    if (!parent_ || !parent_->similar_) return false;
    // The news first, while the old matrix is still here for children placed under it.
    if (!dirty_ && !(watches_.empty() && children_.empty())) tellMoved();
    // Clean, its scale is still what it was: nothing above or here changed since.
    if (dirty_) {
        worldScale_ = parent_->worldScale_ * localScale_;
        similar_ = localScale_.x == localScale_.y && localScale_.y == localScale_.z;
    }
    return true;
}

void Transform::endWorldPose(const glm::quat& r) {
    worldRotation_ = r;
    finishWorldPose();
}

void Transform::setWorldPose(const glm::vec3& p, const glm::quat& r) {
    if (home_) leaveHome();
    if (!beginWorldPose()) return setPoseThroughLocal(*this, p, r);
    placeTurned(world_, r, worldScale_, p);
    endWorldPose(r);
}

// --- a pose kept by a home

bool Transform::enterHome(PoseHome& home, std::uint32_t id, std::uint32_t stamp) {
    if (home_ || !parent_) return false;
    refresh();
    if (!parent_->similar_) return false;
    // Clean, with its world scale worked out: from here the matrix is built from the home's
    // pose and this scale, as a pose written in world space would be.
    home_ = &home;
    homeId_ = id;
    homeStamp_ = stamp;
    return true;
}

void Transform::followHome() const {
    HomedPose pose = home_->homedPose(homeId_);
    if (pose.stamp == homeStamp_) return;
    homeStamp_ = pose.stamp;
    // As setWorldPose would have written it.
    placeTurned(world_, pose.rotation, worldScale_, pose.position);
    worldRotation_ = pose.rotation;
    ++changes_;
    localStale_ = true;
    inverseStale_ = inverseRotationStale_ = true;
}

void Transform::leaveHome() {
    followHome();
    PoseHome* home = home_;
    home_ = nullptr;
    home->poseLeft(homeId_);
}

void Transform::tellHomeMoved() {
    for (const Watch& w : watches_) w.watcher->transformMoved(w.id);
}

void Transform::readHome(HomedPose& pose, glm::vec3& scale) const {
    pose = home_->homedPose(homeId_);
    scale = worldScale_;
}

[[gnu::noinline]] void Transform::tellMoved() {
    for (const Watch& w : watches_) w.watcher->transformMoved(w.id);
    for (Transform* c : children_) c->markDirty();
}

void Transform::settleLocal() const {
    // The parent has not changed since the pose was written: its first change would have
    // settled this first (markDirty), so its matrix and kept inverses are the ones of then.
    localStale_ = false;
    if (parent_->inverseStale_) parent_->invertWorld();
    if (parent_->inverseRotationStale_) parent_->invertRotation();
    localPosition_ = glm::vec3(parent_->inverses_->world * world_[3]);
    localRotation_ = unitProduct(parent_->inverses_->rotation, worldRotation_);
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
    if (home_) leaveHome();
    // A pose kept in world space belongs to a transform with nothing below it.
    if (newParent && newParent->home_) newParent->leaveHome();
    if (localStale_) settleLocal();
    glm::vec3 worldPos{}, worldScale{};
    glm::quat worldRot{};
    if (keepWorld) {
        worldPos = position();
        worldRot = rotation();
        worldScale = lossyScale();
    }
    if (parent_) std::erase(parent_->children_, this);
    parent_ = newParent;
    if (parent_) {
        parent_->children_.push_back(this);
        ++parent_->changes_;  // one more to tell of its moves
    }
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
    if (home_) leaveHome();
    if (localStale_) settleLocal();
    dirty_ = true;
    ++changes_;
    for (const Watch& w : watches_) w.watcher->transformMoved(w.id);
    for (Transform* c : children_) c->markDirty();
}

void Transform::addWatcher(TransformWatcher& watcher, std::uint32_t id) {
    if (home_) leaveHome();
    watches_.push_back({&watcher, id});
    ++changes_;  // one more to tell of its moves
    refresh();   // armed: the next change tells it
}

void Transform::removeWatcher(TransformWatcher& watcher, std::uint32_t id) {
    if (home_) leaveHome();
    for (auto it = watches_.rbegin(); it != watches_.rend(); ++it)
        if (it->watcher == &watcher && it->id == id) {
            watches_.erase(std::next(it).base());
            return;
        }
}

// Out of line: the inline reads that call it stay short.
[[gnu::noinline]] void Transform::recompute() const {
    // Translation, rotation and scale put together at once: the product of the three matrices
    // has these entries, without two full matrix products. Adding zero makes a negative zero
    // come out as the products would make it.
    const glm::mat3 turn = glm::mat3_cast(localRotation_);
    glm::mat4 local;
    local[0] = glm::vec4(turn[0] * localScale_.x, 0.0f);
    local[1] = glm::vec4(turn[1] * localScale_.y, 0.0f);
    local[2] = glm::vec4(turn[2] * localScale_.z, 0.0f);
    local[3] = glm::vec4(localPosition_ + 0.0f, 1.0f);
    const bool even = localScale_.x == localScale_.y && localScale_.y == localScale_.z;
    if (parent_) {
        world_ = parent_->localToWorld() * local;
        worldRotation_ = unitProduct(parent_->worldRotation_, localRotation_);
        worldScale_ = parent_->worldScale_ * localScale_;
        similar_ = parent_->similar_ && even;
    } else {
        similar_ = even;
        world_ = local;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    dirty_ = false;
    inverseStale_ = inverseRotationStale_ = true;
}

}  // namespace bd
