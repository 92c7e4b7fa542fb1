#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "physics_scene.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/sphere_collider.h"

namespace bd {
namespace {

using test::Calls;

// A ball on a kinematic holder drops into two trigger boxes side by side in the same step.
class TwoBoxes : public test::PhysicsScene {
public:
    TwoBoxes()
        : holder(mover("holder", {0.0f, 5.0f, 0.0f})),
          ball(object("ball", {0.0f, 5.0f, 0.0f}, &holder)),
          left(object("left", {-0.6f, 0.0f, 0.0f})),
          right(object("right", {0.6f, 0.0f, 0.0f})) {
        ball.addComponent<SphereCollider>(0.5f);
        for (SceneObject* box : {&left, &right}) box->addComponent<BoxCollider>().setTrigger(true);
        listen(holder);
        listen(ball);
        listen(left);
        listen(right);
        step();
        holder.transform().setPosition({0.0f, 0.0f, 0.0f});
    }

    SceneObject& holder;
    SceneObject& ball;
    SceneObject& left;
    SceneObject& right;
};

TEST(HandlerSafety, WhatAHandlerDoesMidDeliveryDecidesWhatFollowsAndNothingBreaks) {
    struct Case {
        const char* name;
        std::function<void(TwoBoxes&)> act;  // done by the left box when the ball enters it
        Calls expected;
    };
    const Calls both{"ball trigger left",  "holder trigger left",  "left trigger ball",
                     "ball trigger right", "holder trigger right", "right trigger ball"};
    const Case cases[] = {
        // The ball is gone: its entry into the right box is not delivered.
        {"deactivate the holder",
         [](TwoBoxes& t) { t.holder.setActive(false); },
         {"ball trigger left", "holder trigger left", "left trigger ball"}},
        {"switch the ball's collider off",
         [](TwoBoxes& t) { t.ball.getComponent<SphereCollider>()->setEnabled(false); },
         {"ball trigger left", "holder trigger left", "left trigger ball"}},
        {"switch the right box off",
         [](TwoBoxes& t) { t.right.setActive(false); },
         {"ball trigger left", "holder trigger left", "left trigger ball"}},
        // Destroying waits for the end of the frame; until then everything is delivered.
        {"destroy the holder", [](TwoBoxes& t) { t.world.destroy(t.holder); }, both},
        // Events found in this step still reach the objects that hold the colliders now.
        {"move the ball out from under its holder",
         [](TwoBoxes& t) { t.ball.setParent(nullptr); },
         {"ball trigger left", "holder trigger left", "left trigger ball", "ball trigger right", "right trigger ball"}},
        {"switch the left box off itself", [](TwoBoxes& t) { t.left.setActive(false); }, both},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TwoBoxes scene;
        scene.left.getComponent<test::ContactLog>()->react = [&] { c.act(scene); };
        scene.step();
        EXPECT_EQ(scene.take(), c.expected);
        scene.step();  // and the world steps on without them
        scene.world.runDestroys();
    }
}

TEST(HandlerSafety, AnObjectSwitchedOffByAnEarlierRecipientMissesTheRestOfTheEvent) {
    // The ball hears first and switches its holder off: the holder is not told, the box is.
    TwoBoxes scene;
    scene.ball.getComponent<test::ContactLog>()->react = [&] { scene.holder.setActive(false); };
    scene.step();
    EXPECT_EQ(scene.take(), (Calls{"ball trigger left", "left trigger ball"}));
}

TEST(HandlerSafety, ABoxWithTwoVolumesThatSwitchesBothOffBreaksOnce) {
    // Like a breakable box: a sphere volume inside a box volume, both entered at once.
    TwoBoxes scene;
    SceneObject& crate = scene.object("crate", {0.0f, 0.0f, 3.0f});
    auto& outer = crate.addComponent<BoxCollider>();
    auto& inner = crate.addComponent<SphereCollider>(0.4f);
    outer.setTrigger(true);
    inner.setTrigger(true);
    auto& log = scene.listen(crate);
    int breaks = 0;
    log.react = [&] {
        ++breaks;
        outer.setEnabled(false);
        inner.setEnabled(false);
    };
    scene.step();
    scene.take();
    scene.holder.transform().setPosition({0.0f, 0.0f, 3.0f});
    scene.step(3);
    EXPECT_EQ(breaks, 1);
}

}  // namespace
}  // namespace bd
