#pragma once
// Where a transform's world pose lives while someone else moves it every step (a body in
// flight, src/platform/physics/body_store.h). A homed transform keeps no copy: it reads its
// pose from the home and builds its matrix from it only when someone asks, once per move (the
// stamp tells it whether the pose moved since it last looked). Anything else that would change
// the transform (a write, a new parent, child or watcher, a move of its parent) first hands the
// pose back: the transform takes it as written in world space, and the home lets go of it.
#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace bd {

struct HomedPose {
    glm::vec3 position;
    glm::quat rotation;   // of unit length
    std::uint32_t stamp;  // changes whenever the pose does
};

class PoseHome {
public:
    virtual HomedPose homedPose(std::uint32_t id) const = 0;
    // The transform took its pose back (Transform::leaveHome): it is the transform's again.
    virtual void poseLeft(std::uint32_t id) = 0;

protected:
    ~PoseHome() = default;
};

}  // namespace bd
