#pragma once
// One finger on the screen as the game sees it in a frame.
#include <glm/vec2.hpp>

namespace bd {

enum class TouchPhase { began, moved, stationary, ended, canceled };

struct Touch {
    int fingerId = -1;
    glm::vec2 position{0.0f};       // screen pixels, origin bottom left
    glm::vec2 deltaPosition{0.0f};  // movement since the previous frame
    TouchPhase phase = TouchPhase::canceled;
};

}  // namespace bd
