// A scene torn down at once leaves the physics world as one destroy after another would: the
// slots of its colliders come free in the order they went, so the next scene's colliders take
// the same slots and their contacts are delivered in the same order.
#include <gtest/gtest.h>

#include <string>

#include "physics_scene.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/sphere_collider.h"

namespace bd {
namespace {

using test::Calls;

enum class Unload { tornDown, destroyedOneByOne };

// The scene that goes holds static boxes, trigger boxes under a parent and bodies of its own;
// a kinematic probe and a box beside it stay. The next scene lays boxes over the probe's way,
// all met in the same step.
Calls contactsAfterTheNextScene(Unload unload) {
    test::PhysicsScene scene;
    World& world = scene.world;
    SceneObject& probe = scene.mover("probe", {0.0f, 10.0f, 0.0f});
    probe.addComponent<SphereCollider>(1.0f);
    scene.listen(probe);
    probe.dontDestroyOnLoad();
    SceneObject& stays = scene.object("stays", {40.0f, 0.0f, 0.0f});
    stays.addComponent<BoxCollider>(glm::vec3(1.0f));
    stays.dontDestroyOnLoad();
    world.scenes().add("first", [&](World& w) {
        SceneObject& holder = w.createObject("holder");
        for (int i = 0; i < 9; ++i) {
            SceneObject& box = w.createObject("old" + std::to_string(i), i % 3 == 0 ? &holder : nullptr);
            box.transform().setPosition({3.0f * float(i), -20.0f, 0.0f});
            box.addComponent<BoxCollider>(glm::vec3(1.0f)).setTrigger(i % 2 == 0);
            if (i % 4 == 1) box.addComponent<Rigidbody>().setKinematic(true);
        }
    });
    world.scenes().add("next", [&](World& w) {
        for (int i = 0; i < 7; ++i) {
            SceneObject& box = w.createObject("new" + std::to_string(i));
            box.transform().setPosition({0.3f * float(i - 3), 0.0f, 0.0f});
            box.addComponent<BoxCollider>(glm::vec3(1.0f));
        }
    });
    world.loadScene("first");
    world.carryOutPendingLoad();
    scene.step(2);
    if (unload == Unload::destroyedOneByOne) {
        std::vector<SceneObject*> roots;
        world.forEachObject([&](SceneObject& o) {
            if (!o.parent() && !o.survivesLoads()) roots.push_back(&o);
        });
        for (SceneObject* root : roots) world.destroy(*root);
        world.runDestroys();
    }
    world.loadScene("next");
    world.carryOutPendingLoad();
    EXPECT_EQ(scene.physics.colliderCount(), 2u + 7u);
    scene.step();
    scene.take();
    probe.transform().setPosition({0.0f, 0.0f, 0.0f});
    scene.step();
    return scene.take();
}

TEST(PhysicsTeardown, TheNextSceneMeetsTheSameContactsInTheSameOrderAsAfterOneDestroyAfterAnother) {
    const Calls tornDown = contactsAfterTheNextScene(Unload::tornDown);
    EXPECT_EQ(tornDown.size(), 7u);
    EXPECT_EQ(tornDown, contactsAfterTheNextScene(Unload::destroyedOneByOne));
}

}  // namespace
}  // namespace bd
