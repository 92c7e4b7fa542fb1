#pragma once
// A 2D contact begun inside a Box2D step, held until the step is over.
#include <cstdint>

#include <glm/vec2.hpp>

namespace bd {

class Collider2D;

struct PendingContact2D {
    Collider2D* a = nullptr;
    Collider2D* b = nullptr;
    std::uint32_t aId = 0;
    std::uint32_t bId = 0;
    bool trigger = false;
    glm::vec2 point{0.0f};
    glm::vec2 normal{0.0f};            // from a towards b
    glm::vec2 relativeVelocity{0.0f};  // a's velocity minus b's
};

}  // namespace bd
