#pragma once
// Touches and mouse buttons, polled by the game. Raw events are fed by a window or a script
// and queued; beginFrame() turns them into this frame's state, so every reader in a frame sees
// the same thing. Screen pixels, origin bottom left.
#include <array>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/input/touch.h"

namespace bd {

class Input {
public:
    static constexpr int mouseButtonCount = 3;  // left, right, middle

    int touchCount() const { return static_cast<int>(touches_.size()); }
    // Touches in the order their fingers went down; out of range gives a touch with fingerId -1.
    Touch getTouch(int index) const;
    bool touchSupported() const { return touchSupported_; }

    bool mouseButton(int button) const;      // held this frame (true in the press frame too)
    bool mouseButtonDown(int button) const;  // went down this frame
    bool mouseButtonUp(int button) const;    // went up this frame
    glm::vec2 mousePosition() const { return mousePosition_; }

    void pressTouch(int fingerId, glm::vec2 position);
    void moveTouch(int fingerId, glm::vec2 position);
    void releaseTouch(int fingerId);
    void cancelTouch(int fingerId);
    void pressMouse(int button, glm::vec2 position);
    void moveMouse(glm::vec2 position);
    void releaseMouse(int button);
    void setTouchSupported(bool supported) { touchSupported_ = supported; }

    // Once per frame, before anything reads input.
    void beginFrame();

private:
    enum class EventKind { pressTouch, moveTouch, releaseTouch, cancelTouch, pressMouse, moveMouse, releaseMouse };
    struct Event {
        EventKind kind;
        int id;  // finger or mouse button
        glm::vec2 position;
    };
    struct TrackedTouch {
        Touch touch;
        glm::vec2 frameStart;
    };
    enum class Outcome { applied, ignored, nextFrame };

    Outcome applyTouch(const Event& event);
    Outcome applyMouse(const Event& event);
    TrackedTouch* findTouch(int fingerId);
    static bool validButton(int button) { return button >= 0 && button < mouseButtonCount; }

    std::vector<Event> queue_;
    std::vector<TrackedTouch> touches_;
    std::array<bool, mouseButtonCount> held_{};
    std::array<bool, mouseButtonCount> down_{};
    std::array<bool, mouseButtonCount> up_{};
    glm::vec2 mousePosition_{0.0f};
    bool touchSupported_ = false;
};

}  // namespace bd
