/*
 * A collider shaped as a box, given by centre and edge lengths in the object's frame; the base
 * class calls placeShape() when it needs the box in the world.
 */
#pragma once
#include <glm/vec3.hpp>

#include "platform/physics/collider.h"

namespace bd {

class BoxCollider : public Collider {
public:
    explicit BoxCollider(const glm::vec3& size = glm::vec3(1.0f), const glm::vec3& center = glm::vec3(0.0f));

    const glm::vec3& center() const { return center_; }
    void setCenter(const glm::vec3& center);
    // Full edge lengths, before the object's scale.
    const glm::vec3& size() const { return size_; }
    void setSize(const glm::vec3& size);

protected:
    WorldShape placeShape() const override;

private:
    glm::vec3 center_;
    glm::vec3 size_;
};

}  // namespace bd
