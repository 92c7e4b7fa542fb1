// The 3D view drawn at each resolution step, on a real offscreen context: it reaches the
// framebuffer that was bound (here the context's own, not the default one), smaller buffers and
// multisampling soften the edges, and the interface drawn after it stays at the full size.
#include <gtest/gtest.h>

#include <ostream>

#include "platform/render/gl_scene_fixture.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/screen_rect.h"

namespace {

class SceneTargetDrawing : public glSceneFixture {};

TEST_F(SceneTargetDrawing, EveryStepShowsTheViewAndLeavesTheInterfaceSharp) {
    // Edges that fall between pixels, so that only a softened view has colours between the two.
    addMesh("box", bd::MeshKind::box, {0.13f, 0.07f, 10.0f}, glm::vec3(2.0f), bd::makeMaterial("red", {1, 0, 0, 1}));
    // The interface: a white band over the top quarter, from row 48 up.
    bd::Canvas& canvas = world.createObject("canvas").addComponent<bd::Canvas>();
    canvas.setReferenceResolution(glm::vec2(size));
    bd::SceneObject& band = world.createObject("band", &canvas.sceneObject());
    auto& rect = band.addComponent<bd::ScreenRect>();
    rect.setAnchors({0.0f, 0.75f}, {1.0f, 1.0f});
    rect.setSizeDelta({0, 0});
    band.addComponent<bd::Image>();

    struct row {
        bd::ResolutionStep step;
        bool softened;
    };
    // Back and forth, so that each buffer is made again at another size or with other samples.
    for (const row r : {row{{1.0f, 1}, false}, row{{0.5f, 1}, true}, row{{1.0f, 4}, true}, row{{0.45f, 1}, true},
                        row{{1.0f, 1}, false}, row{{0.85f, 1}, true}}) {
        const std::string what = "scale " + std::to_string(r.step.scale) + ", " + std::to_string(r.step.samples) + "x";
        renderer.setResolution(r.step);
        drawFrame();
        ASSERT_EQ(glGetError(), GL_NO_ERROR) << what;
        ASSERT_FALSE(renderer.multisamplingRefused()) << what;
        const glm::vec4 box = centre();
        EXPECT_GT(box.r, 0.5f) << what;
        EXPECT_LT(box.g, 0.1f) << what;
        const glm::vec4 sky = pixel(1, size.y / 2);
        EXPECT_GT(sky.b, sky.r + 0.3f) << what;
        // Across the middle: only sky and box, or blends between them at the edges.
        int between = 0;
        for (int x = 0; x < size.x; ++x) {
            const glm::vec4 p = pixel(x, size.y / 2);
            if (!near(p, sky, 0.05f) && !near(p, box, 0.05f)) ++between;
        }
        EXPECT_EQ(between > 0, r.softened) << what << ": " << between << " blended pixels";
        // The band's lower edge is a clean step at the framebuffer's own pixels.
        EXPECT_TRUE(near(pixel(1, 48), glm::vec4(1.0f))) << what;
        EXPECT_FALSE(near(pixel(1, 47), glm::vec4(1.0f), 0.2f)) << what;
    }
}

}  // namespace
