#pragma once
// Box2D's contact callback: it only notes contacts down, since nothing may change the Box2D
// world while it steps; the 2D world delivers them afterwards.
#include <box2d/b2_world_callbacks.h>

namespace bd {

class PhysicsWorld2D;

class ContactRecorder2D : public b2ContactListener {
public:
    explicit ContactRecorder2D(PhysicsWorld2D& world) : world_(world) {}
    void BeginContact(b2Contact* contact) override;

private:
    PhysicsWorld2D& world_;
};

}  // namespace bd
