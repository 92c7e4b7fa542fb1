// What the renderer gives back besides pixels: its readiness, pictures and statistics.
#include <gtest/gtest.h>

#include <string>

#include "platform/render/gl_scene_fixture.h"
#include "platform/render/particle_system.h"
#include "platform/render/screenshot.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/screen_rect.h"
#include "support/tempFolder.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

namespace {

class RendererOutput : public glSceneFixture {};

TEST_F(RendererOutput, AScreenshotIsAPngOfTheFramebufferTopRowFirst) {
    tempFolder temp;
    // With the camera off neither the scene nor the sky is drawn, so whatever the band leaves
    // uncovered stays black and the last row can be compared with exactly 0.
    camera->setEnabled(false);
    // The top quarter white, the rest black: a picture written upside down shows at once.
    bd::Canvas& canvas = world.createObject("canvas").addComponent<bd::Canvas>();
    canvas.setReferenceResolution(glm::vec2(size));
    bd::SceneObject& band = world.createObject("band", &canvas.sceneObject());
    auto& rect = band.addComponent<bd::ScreenRect>();
    // Anchors are fractions of the parent with y pointing up: 0.75 to 1 is the top quarter over
    // the full width, and the zero size delta adds nothing to it.
    rect.setAnchors({0.0f, 0.75f}, {1.0f, 1.0f});
    rect.setSizeDelta({0, 0});
    band.addComponent<bd::Image>();
    drawFrame();
    const auto file = temp / "frame.png";
    ASSERT_EQ(bd::writeScreenshot(file, size), "");

    int w = 0, h = 0, channels = 0;
    unsigned char* png = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
    ASSERT_NE(png, nullptr) << stbi_failure_reason();
    EXPECT_EQ(w, size.x);
    EXPECT_EQ(h, size.y);
    EXPECT_EQ(png[0], 255);                           // first row: the white band
    // (h - 1) * w pixels lie before the last row, and the 4 asked of stbi_load makes each four
    // bytes: a 4 x 3 picture would be read at byte 32.
    EXPECT_EQ(png[std::size_t((h - 1) * w) * 4], 0);  // last row: black
    EXPECT_EQ(png[3], 255);                           // opaque
    stbi_image_free(png);
}

TEST_F(RendererOutput, AScreenshotThatCannotBeWrittenNamesTheFile) {
    tempFolder temp;
    drawScene();
    const auto file = temp / "no" / "such" / "folder" / "shot.png";
    // An empty string stands for success, and searching it for the path fails too, so this one
    // expectation also catches a write that reports no error.
    const std::string error = bd::writeScreenshot(file, size);
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
}

TEST_F(RendererOutput, AMissingOrBrokenFontFileIsNamedAndTheRendererStaysIdle) {
    tempFolder temp;
    bd::Renderer other;
    const std::string missing = other.init(temp / "gone.ttf");
    EXPECT_NE(missing.find("gone.ttf"), std::string::npos) << missing;
    EXPECT_FALSE(other.ready());
    temp.write("empty.ttf", "");
    // The same renderer is tried again after its first failure, this time with a file that exists
    // but holds no bytes; the message has to name the new file.
    const std::string broken = other.init(temp / "empty.ttf");
    EXPECT_NE(broken.find("empty.ttf"), std::string::npos) << broken;
    // Drawing with it does nothing rather than crash.
    addMesh("box", bd::MeshKind::box, {0, 0, 10}, glm::vec3(2.0f), bd::makeMaterial("red", {1, 0, 0, 1}));
    other.beginFrame();
    other.drawScene(visibility, settings, size, 0.1f);
    other.drawInterface(world, gui, screen.size, size);
    // The box stands in view of the fixture's camera, so the zero comes from the idle renderer and
    // not from an empty scene.
    EXPECT_EQ(other.stats().drawCalls, 0);
}

TEST_F(RendererOutput, APlayedEffectShowsAsInstancedBillboardsInFrontOfTheCamera) {
    bd::SceneObject& o = world.createObject("burst");
    o.transform().setPosition({0, 0, 10});
    bd::ParticleSystem& effect = o.addComponent<bd::ParticleSystem>();
    effect.look.startColor = {1, 1, 0, 1};
    effect.look.startSize = 1.5f;
    effect.look.burst = 60;
    effect.look.looping = false;
    effect.setStartSpeed(0.5f);
    effect.setShapeRadius(0.5f);
    // The effect exists but has not been played, which makes this frame the baseline for both the
    // colour and the draw calls.
    drawScene();
    const glm::vec4 sky = centre();
    const int before = renderer.stats().drawCalls;
    effect.play();
    drawScene();
    EXPECT_EQ(renderer.stats().particles, 60);
    // All 60 particles share a single extra call; one call per particle would give before + 60.
    EXPECT_EQ(renderer.stats().drawCalls, before + 1);
    EXPECT_FALSE(near(centre(), sky));
    EXPECT_GT(centre().r, sky.r);
}

TEST_F(RendererOutput, StatisticsStartAgainEachFrame) {
    addMesh("box", bd::MeshKind::box, {0, 0, 10}, glm::vec3(2.0f), bd::makeMaterial("red", {1, 0, 0, 1}));
    drawScene();
    drawScene();
    // Counters that ran on over both frames would read 2 instances and 4 draw calls here.
    EXPECT_EQ(renderer.stats().instances, 1);
    EXPECT_EQ(renderer.stats().drawCalls, 2);  // the sky and the box
}

}  // namespace
