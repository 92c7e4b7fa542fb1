#pragma once
// Turns pointer presses and releases into button clicks: a button is clicked when one pointer
// goes down over it and comes up over it again. One pointer is followed at a time; the first
// touch and the left mouse button both drive it.
#include <optional>

#include <glm/vec2.hpp>

namespace bd {

class Input;
class World;

class PointerRouter {
public:
    static constexpr int mousePointer = -1;  // touches use their finger ids

    // Once per frame, after Input::beginFrame.
    void update(World& world, const Input& input);

    void press(World& world, int pointer, glm::vec2 screenPoint);
    void release(World& world, int pointer, glm::vec2 screenPoint);
    void cancel(World& world, int pointer);
    bool following() const { return pointer_.has_value(); }

private:
    void forgetPresses(World& world);

    std::optional<int> pointer_;
};

}  // namespace bd
