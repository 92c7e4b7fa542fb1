/*
 * Checks that immediate-mode drawing records one list of draws per pass. The fixture offers the
 * gui to the world as a service, and pass() runs a whole frame in which components such as Cover
 * fetch it and add their draws. The tests then read the recorded rectangles and colours, so
 * nothing is rendered.
 */
#include "platform/ui/immediate_gui.h"

#include <gtest/gtest.h>

#include "platform/core/world.h"

namespace bd {
namespace {

// Draws a tinted full-screen cover in every pass, like a fading transition.
class Cover : public Component {
public:
    float alpha = 0.5f;
    void onImmediateGui() override {
        ImmediateGui* gui = world().service<ImmediateGui>();
        const glm::vec4 tint = gui->color();
        // Only the tint's alpha is replaced. Multiplied with the opaque black below, an alpha of
        // 0.5 is recorded as {0, 0, 0, 0.5}.
        gui->setColor({tint.r, tint.g, tint.b, alpha});
        const glm::vec2 screen = gui->screenSize();
        gui->drawTexture({0, 0, screen.x, screen.y}, {0, 0, 0, 1});
    }
};

class ImmediateGuiTest : public ::testing::Test {
protected:
    ImmediateGuiTest() { world.provide<ImmediateGui>(&gui); }

    void pass(glm::vec2 screen) {
        world.beginFrame(1.0f / 60.0f);
        world.runStartAndUpdate();
        // beginPass has to come before the components draw, because it drops the previous draws
        // and sets the screen size that Cover reads.
        gui.beginPass(screen);
        world.runImmediateGui();
        world.endFrame();
    }

    World world;
    ImmediateGui gui;
};

TEST_F(ImmediateGuiTest, EachPassKeepsOnlyItsOwnDraws) {
    Cover& cover = world.createObject("Fader").addComponent<Cover>();
    pass({1080, 1920});
    ASSERT_EQ(gui.draws().size(), 1u);
    EXPECT_EQ(gui.draws()[0], (GuiDraw{{0, 0, 1080, 1920}, {0, 0, 0, 0.5f}}));

    cover.alpha = 0.9f;
    pass({720, 1280});
    ASSERT_EQ(gui.draws().size(), 1u);
    EXPECT_EQ(gui.draws()[0], (GuiDraw{{0, 0, 720, 1280}, {0, 0, 0, 0.9f}}));
    EXPECT_EQ(gui.passCount(), 2);

    cover.sceneObject().setActive(false);
    // Nothing draws in this pass, so the list is empty only if beginPass itself discards the old
    // cover.
    pass({720, 1280});
    EXPECT_TRUE(gui.draws().empty());
}

TEST_F(ImmediateGuiTest, TheTintMultipliesAndIsWhiteAgainEachPass) {
    gui.beginPass({100, 100});
    gui.setColor({0.5f, 1, 1, 0.5f});
    gui.drawTexture({1, 2, 3, 4}, {1, 0.5f, 0, 1});
    // Multiplied channel by channel: 1 x 0.5, 0.5 x 1, 0 x 1 and 1 x 0.5.
    EXPECT_EQ(gui.draws()[0].color, glm::vec4(0.5f, 0.5f, 0, 0.5f));
    gui.beginPass({100, 100});
    EXPECT_EQ(gui.color(), glm::vec4(1.0f));
}

TEST_F(ImmediateGuiTest, DrawsOfOnePassKeepTheirOrder) {
    // The different alphas serve as labels that tell which object made which draw.
    world.createObject("first").addComponent<Cover>().alpha = 0.25f;
    world.createObject("second").addComponent<Cover>().alpha = 0.75f;
    pass({10, 10});
    ASSERT_EQ(gui.draws().size(), 2u);
    EXPECT_FLOAT_EQ(gui.draws()[0].color.a, 0.25f);
    EXPECT_FLOAT_EQ(gui.draws()[1].color.a, 0.75f);
}

}  // namespace
}  // namespace bd
