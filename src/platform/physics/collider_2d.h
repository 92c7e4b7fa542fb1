#pragma once
// What the 2D colliders share. A 2D collider lives in the x-y plane of its object; it moves with
// the 2D body on its object or the nearest ancestor, else it stands as a fixed collider.
#include <cstdint>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "platform/core/component.h"

class b2Body;
class b2Fixture;
struct b2FixtureDef;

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
    // Adds the shape to body, centred at centre and turned by angle in the body's frame, with
    // the object's scale applied to its size.
    virtual b2Fixture* createFixture(b2Body& body, const b2FixtureDef& def, const glm::vec2& centre, float angle,
                                     const glm::vec2& scale) const = 0;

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
    b2Fixture* fixture_ = nullptr;
    b2Body* ownBody_ = nullptr;  // the fixed body of a collider without a 2D body
    Rigidbody2D* body_ = nullptr;
    std::uint32_t contactId_ = 0;
    bool dirty_ = true;
    // What the fixture was built for.
    glm::vec2 builtCentre_{0.0f};
    float builtAngle_ = 0.0f;
    glm::vec2 builtScale_{1.0f};
    glm::mat4 builtMatrix_{0.0f};
};

}  // namespace bd
