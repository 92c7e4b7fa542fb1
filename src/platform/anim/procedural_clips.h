#pragma once
// Plays procedural clips on the object it sits on when an animator's triggers fire. It belongs
// on a look-only child of the animated object: the object the game moves is never touched, so
// the clips change nothing the game reads.
#include <cstdint>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/anim/procedural_clip.h"
#include "platform/core/component.h"

namespace bd {

class Animator;

class ProceduralClips : public Component {
public:
    Animator* animator = nullptr;

    void addClip(ProceduralClip clip);
    // The clip that plays, or null when the object is at rest.
    const ProceduralClip* playing() const { return playing_ < 0 ? nullptr : &clips_[playing_]; }
    float playTime() const { return time_; }

protected:
    void onActivated() override;
    void onDeactivated() override;
    void lateUpdate() override;

private:
    void takeNewTriggers();
    void pose(const ClipPose& p);

    std::vector<ProceduralClip> clips_;
    std::vector<int> triggerIds_;
    int playing_ = -1;
    float time_ = 0.0f;
    std::uint64_t seen_ = 0;
    bool restKnown_ = false;
    glm::vec3 restPosition_{0.0f};
    glm::quat restRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 restScale_{1.0f};
};

}  // namespace bd
