/*
 * Each late update looks for triggers fired since the last one, moves the playing clip on and
 * writes its pose over the stored rest transform. A clip's index in clips_ is also that of its
 * hash in triggerIds_, so addClip extends both. Activation stores the rest transform before any
 * pose is written.
 */
#include "platform/anim/procedural_clips.h"

#include <algorithm>

#include "platform/anim/animator.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"

namespace bd {

void ProceduralClips::addClip(ProceduralClip clip) {
    triggerIds_.push_back(Animator::stringToHash(clip.trigger));
    clips_.push_back(std::move(clip));
}

void ProceduralClips::onActivated() {
    // Taken once only, so a pose written later is never mistaken for rest.
    if (!restKnown_) {
        restPosition_ = transform().localPosition();
        restRotation_ = transform().localRotation();
        restScale_ = transform().localScale();
        restKnown_ = true;
    }
    // What fired while it was away is not replayed.
    seen_ = animator ? animator->fireCount() : 0;
}

void ProceduralClips::onDeactivated() {
    playing_ = -1;
    time_ = 0.0f;
    if (restKnown_) pose({});
}

void ProceduralClips::takeNewTriggers() {
    if (!animator) return;
    const std::uint64_t count = animator->fireCount();
    const auto& fired = animator->firedTriggers();
    // The animator drops old history while its count keeps growing: after 300 unseen fires from
    // creation it holds 172, so only those are searched.
    const std::size_t fresh = static_cast<std::size_t>(std::min<std::uint64_t>(count - seen_, fired.size()));
    seen_ = count;
    // The latest trigger with a clip wins.
    for (std::size_t k = 0; k < fresh; ++k) {
        const int id = fired[fired.size() - 1 - k];
        const auto it = std::find(triggerIds_.begin(), triggerIds_.end(), id);
        if (it == triggerIds_.end()) continue;
        playing_ = static_cast<int>(it - triggerIds_.begin());
        time_ = 0.0f;
        return;
    }
}

void ProceduralClips::lateUpdate() {
    takeNewTriggers();
    if (playing_ < 0) return;
    const ProceduralClip& clip = clips_[playing_];
    time_ += world().time().deltaTime;
    const float length = clip.duration();
    if (time_ >= length) {
        if (clip.loop && length > 0.0f) {
            // Keeps the remainder so the loop holds its rhythm: 1.2 s into a 0.5 s clip becomes
            // 0.2 s.
            time_ -= length * static_cast<float>(static_cast<int>(time_ / length));
        } else if (clip.holdEnd) {
            // playing_ stays set, so the end pose is written again each frame until another clip
            // starts or the object is deactivated.
            pose(clip.sample(length));
            return;
        } else {
            playing_ = -1;
            time_ = 0.0f;
            pose({});
            return;
        }
    }
    pose(clip.sample(time_));
}

void ProceduralClips::pose(const ClipPose& p) {
    transform().setLocalPosition(restPosition_ + p.offset);
    transform().setLocalRotation(restRotation_ * glm::quat(glm::radians(p.euler)));
    transform().setLocalScale(restScale_ * p.scale);
}

}  // namespace bd
