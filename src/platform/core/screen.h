#pragma once
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace bd {

// The size of the screen (or the virtual screen of a headless run), in pixels.
struct Screen {
    glm::vec2 size{1080.0f, 1920.0f};
    // The strips a phone's notch and home bar cover (left, bottom, right, top, in pixels).
    glm::vec4 safeInsets{0.0f};
    float aspect() const { return size.y > 0.0f ? size.x / size.y : 1.0f; }
};

}  // namespace bd
