#pragma once
// The physics world's record of one collider that takes part: its placed shape, where it was
// at the last contact search, its cells and the body it moves with.
#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/physics/aabb.h"
#include "platform/physics/spatial_hash.h"
#include "platform/physics/world_shape.h"

namespace bd {

class Collider;
class Rigidbody;
class Transform;

struct ColliderProxy {
    // Read whenever the collider is looked at again, so kept together at the front.
    const Transform* transform = nullptr;
    glm::mat4 matrix{0.0f};  // the transform the shape was made from
    bool reshaped = false;   // the collider changed its size or centre since
    bool settled = true;     // not moved since the last search
    bool bodyKnown = false;
    bool chainEndsAtRoot = false;
    Rigidbody* body = nullptr;
    // The ancestors walked to find the body; if they change, the body is looked up again.
    std::vector<const Transform*> chain;

    Collider* collider = nullptr;  // null: a free slot
    // New for every switch-on, so a collider that comes back starts all its contacts afresh.
    std::uint32_t contactId = 0;

    WorldShape shape;
    Aabb bounds;
    // The transform's count of changes when the shape was placed: while it stays, so does the
    // shape (with no size set since either).
    std::uint32_t shapeChanges = 0;
    bool shapeKept = false;     // shapeChanges says something
    glm::vec3 sweepFrom{0.0f};  // the centre at the last contact search
    Aabb reach;                 // bounds over the whole move since then: what the grid holds
    SpatialHash::Placement placement;
    bool gridBehind = false;  // the grid still holds the reach of the move before
    bool seeking = false;     // as the grid was last told: looks for contacts
    bool queued = false;      // waits in the world's list of what to read again
    bool inGrid = false;      // joined the grid: at the first read after it was switched on
    bool mover = false;       // counted among the colliders that move with a body
    // The count of searches when it was switched on: until the next one it is put, not moved.
    std::uint64_t joinedBefore = 0;
};

}  // namespace bd
