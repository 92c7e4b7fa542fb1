#include <gtest/gtest.h>

#include "platform/core/screen.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/visibility_system.h"

namespace {

struct invisibleCounter : bd::Component {
    int told = 0;
    void onBecameInvisible() override { ++told; }
};

class VisibilityTest : public ::testing::Test {
protected:
    VisibilityTest() {
        world.provide<bd::Screen>(&screen);
        world.provide<bd::VisibilitySystem>(&visibility);
        world.createObject("camera").addComponent<bd::Camera>();
        piece = &world.createObject("piece");
        piece->transform().setPosition({0, 0, 10});
        piece->addComponent<bd::MeshRenderer>();
        counter = &piece->addComponent<invisibleCounter>();
    }
    bd::Screen screen;
    bd::VisibilitySystem visibility;
    bd::World world;
    bd::SceneObject* piece;
    invisibleCounter* counter;
};

}  // namespace

TEST_F(VisibilityTest, ARendererThatLeavesEveryViewTellsItsObjectOnce) {
    visibility.update();
    EXPECT_TRUE(piece->getComponent<bd::MeshRenderer>()->isVisible());
    piece->transform().setPosition({0, -500, 10});
    visibility.update();
    visibility.update();
    EXPECT_EQ(counter->told, 1);
    piece->transform().setPosition({0, 0, 10});
    visibility.update();
    piece->transform().setPosition({0, 0, -10});  // behind the camera
    visibility.update();
    EXPECT_EQ(counter->told, 2);
}

TEST_F(VisibilityTest, NeverSeenHiddenOrInactiveRenderersTellNothing) {
    piece->transform().setPosition({0, -500, 10});
    visibility.update();  // never seen: nothing to leave
    EXPECT_EQ(counter->told, 0);

    piece->transform().setPosition({0, 0, 10});
    visibility.update();
    piece->getComponent<bd::MeshRenderer>()->setEnabled(false);
    piece->transform().setPosition({0, -500, 10});
    visibility.update();
    EXPECT_EQ(counter->told, 0);
    EXPECT_EQ(visibility.rendererCount(), 0u);

    piece->getComponent<bd::MeshRenderer>()->setEnabled(true);
    piece->setActive(false);
    visibility.update();
    EXPECT_EQ(counter->told, 0);
}
