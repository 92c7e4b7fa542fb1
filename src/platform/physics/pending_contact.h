#pragma once
// A contact found in this step, held until the whole step has been searched.
#include <cstdint>

#include <glm/vec3.hpp>

#include "platform/physics/shape_contact.h"

namespace bd {

class Collider;

struct PendingContact {
    Collider* a = nullptr;
    Collider* b = nullptr;
    std::uint32_t aId = 0;
    std::uint32_t bId = 0;
    bool trigger = false;
    ShapeContact contact;              // normal from a towards b
    glm::vec3 relativeVelocity{0.0f};  // a's velocity minus b's
    std::uint64_t order = 0;           // the two proxy slots: events go out in slot order
};

}  // namespace bd
