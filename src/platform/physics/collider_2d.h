#pragma once
// What the 2D colliders share. A 2D collider lives in the x-y plane of its object; it moves with
// the 2D body on its object or the nearest ancestor, else it stands as a fixed collider.
#include <cstdint>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "platform/core/component.h"
#include "platform/physics/shape_2d.h"

namespace bd {

class PhysicsWorld2D;
class Rigidbody2D;

class Collider2D : public Component {
public:
    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool trigger);
    const glm::vec2& offset() const { return offset_; }
    void setOffset(const glm::vec2& offset);
    float friction() const { return friction_; }
    void setFriction(float friction);
    float bounciness() const { return bounciness_; }
    void setBounciness(float bounciness);
    // Mass per unit of area; a body's mass is the sum over its colliders.
    float density() const { return density_; }
    void setDensity(float density);

    int layer() const;
    Rigidbody2D* attachedRigidbody() const;
    bool inPhysics() const { return physics_ != nullptr; }

protected:
    // Subclasses call this whenever their size changes.
    void shapeChanged() { dirty_ = true; }
    // The 2D world places it, centred at the offset in the object's frame, scaled as the object.
    virtual Shape2D shape() const = 0;

private:
    friend class PhysicsWorld2D;
    friend class ContactRecorder2D;

    void onActivated() final;
    void onDeactivated() final;
    void onDestroyed() final;

    glm::vec2 offset_{0.0f};
    float friction_ = 0.4f;
    float bounciness_ = 0.0f;
    float density_ = 1.0f;
    bool isTrigger_ = false;

    PhysicsWorld2D* physics_ = nullptr;
    std::uint32_t slot_ = 0;       // its place among the 2D world's colliders
    Rigidbody2D* body_ = nullptr;  // the body it was built on; none for a fixed collider
    std::uint32_t contactId_ = 0;
    bool dirty_ = true;
    // What the fixture was built for.
    glm::vec2 builtCentre_{0.0f};
    float builtAngle_ = 0.0f;
    glm::vec2 builtScale_{1.0f};
    glm::mat4 builtMatrix_{0.0f};
};

}  // namespace bd
