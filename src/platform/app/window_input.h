#pragma once
// Turns the window's mouse and finger events into the game's input, in the screen space of
// scripts: drawable pixels, origin bottom left.
#include <cstdint>
#include <vector>

#include <SDL2/SDL_events.h>
#include <glm/vec2.hpp>

namespace bd {

class Input;

class WindowInput {
public:
    explicit WindowInput(Input& input) : input_(input) {}

    // Mouse events come in window units, the drawable is in pixels: they differ on high-DPI screens.
    void setSizes(glm::ivec2 windowSize, glm::ivec2 drawablePixels);
    // Whether the machine has a touch screen; the game then reads fingers instead of the mouse.
    void setTouchDevicePresent(bool present);
    // Returns whether the event was a pointer event (used or deliberately dropped).
    bool handle(const SDL_Event& event);

private:
    struct Finger {
        std::int64_t touchId;
        std::int64_t fingerId;
        int id;  // the game's finger id: the lowest one free when it went down
    };

    glm::vec2 fromWindow(int x, int y) const;
    glm::vec2 fromNormalised(float x, float y) const;
    const Finger* find(std::int64_t touchId, std::int64_t fingerId) const;
    int freeId() const;
    void forget(std::int64_t touchId, std::int64_t fingerId);
    void handleFinger(const SDL_TouchFingerEvent& finger, Uint32 type);

    Input& input_;
    glm::ivec2 window_{1};
    glm::ivec2 drawable_{1};
    bool touchDevice_ = false;
    std::vector<Finger> fingers_;
};

}  // namespace bd
