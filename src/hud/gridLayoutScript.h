#pragma once
// Arranges the rectangles of its object's children in rows, in the order the children came,
// from the top left of its own rectangle. Children that come later are arranged as they come.
#include <cstddef>

#include <glm/vec2.hpp>

#include "platform/core/component.h"

class gridLayoutScript : public bd::Component {
public:
    int columns = 3;
    glm::vec2 cellSize{100.0f, 100.0f};
    glm::vec2 spacing{0.0f, 0.0f};

    void start() override;
    void lateUpdate() override;

    void arrange();

private:
    std::size_t arranged_ = 0;
};
