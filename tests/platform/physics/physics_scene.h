#pragma once
// A world with a physics world provided, and a component that writes down every contact event
// its object gets, so a test can compare who heard what, in order.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/collision.h"
#include "platform/physics/collision_2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace bd::test {

using Calls = std::vector<std::string>;

// "<object> trigger <other object>", "<object> contact <other object>", and the same with 2D.
class ContactLog : public Component {
public:
    explicit ContactLog(Calls& log) : log_(log) {}

    // Run after an event is written down: lets a test act inside a handler.
    std::function<void()> react;
    std::vector<Collision> contacts;
    std::vector<Collision2D> contacts2D;

    void onTriggerEnter(Collider& other) override { note("trigger", other.sceneObject()); }
    void onCollisionEnter(const Collision& contact) override {
        contacts.push_back(contact);
        note("contact", *contact.sceneObject);
    }
    void onTriggerEnter2D(Collider2D& other) override { note("trigger2D", other.sceneObject()); }
    void onCollisionEnter2D(const Collision2D& contact) override {
        contacts2D.push_back(contact);
        note("contact2D", *contact.sceneObject);
    }

private:
    void note(const char* kind, const SceneObject& other) {
        log_.push_back(sceneObject().name() + " " + kind + " " + other.name());
        if (react) react();
    }

    Calls& log_;
};

class PhysicsScene {
public:
    static constexpr float dt = 1.0f / 60.0f;

    PhysicsScene() { world.provide<PhysicsWorld>(&physics); }
    PhysicsScene(const PhysicsScene&) = delete;
    PhysicsScene& operator=(const PhysicsScene&) = delete;

    SceneObject& object(std::string name, const glm::vec3& position = glm::vec3(0.0f), SceneObject* parent = nullptr) {
        SceneObject& o = world.createObject(std::move(name), parent);
        o.transform().setPosition(position);
        return o;
    }
    // An object moved only by its transform, whose colliders are tested against everything.
    SceneObject& mover(std::string name, const glm::vec3& position = glm::vec3(0.0f)) {
        SceneObject& o = object(std::move(name), position);
        o.addComponent<Rigidbody>().setKinematic(true);
        return o;
    }
    ContactLog& listen(SceneObject& o) { return o.addComponent<ContactLog>(log); }

    void step(int count = 1) {
        for (int i = 0; i < count; ++i) physics.step(dt);
    }
    Calls take() { return std::exchange(log, {}); }

    // Declared first: it outlives the objects whose colliders leave it when they are destroyed.
    PhysicsWorld physics;
    World world;
    Calls log;
};

}  // namespace bd::test
