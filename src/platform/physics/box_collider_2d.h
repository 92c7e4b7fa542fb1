#pragma once
#include <glm/vec2.hpp>

#include "platform/physics/collider_2d.h"

namespace bd {

class BoxCollider2D : public Collider2D {
public:
    explicit BoxCollider2D(const glm::vec2& size = glm::vec2(1.0f));

    // Full edge lengths, before the object's scale.
    const glm::vec2& size() const { return size_; }
    void setSize(const glm::vec2& size);

protected:
    Shape2D shape() const override;

private:
    glm::vec2 size_;
};

}  // namespace bd
