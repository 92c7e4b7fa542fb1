#pragma once
// A small world drawn for real on an offscreen GLES 3 context: a camera at the origin looking
// along +z, the engine's services, the renderer ready with the interface font. Pixels are
// read back to check what was drawn.
#include <gtest/gtest.h>

#include <string>

#include <glm/glm.hpp>

#include "platform/core/screen.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/gles.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/offscreen_context.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "platform/render/visibility_system.h"
#include "platform/ui/immediate_gui.h"
#include "platform/ui/ui_font.h"

class glSceneFixture : public ::testing::Test {
protected:
    static constexpr glm::ivec2 size{64, 64};

    void SetUp() override {
        // Only a machine without any EGL surfaceless support skips; this one must not.
        if (std::string error = context.create(size); !error.empty()) GTEST_SKIP() << error;
        std::string fontError;
        const auto font = bd::findUiFont(fontError);
        ASSERT_TRUE(fontError.empty()) << fontError;
        ASSERT_EQ(renderer.init(font), "");
        screen.size = glm::vec2(size);
        world.provide<bd::Screen>(&screen);
        world.provide<bd::VisibilitySystem>(&visibility);
        world.provide<bd::RenderSettings>(&settings);
        world.provide<bd::ImmediateGui>(&gui);
        settings.skybox = bd::makeMaterial("sky", skyColor);
        camera = &world.createObject("camera").addComponent<bd::Camera>();
    }

    bd::MeshRenderer& addMesh(const char* name, bd::MeshKind kind, glm::vec3 position, glm::vec3 meshSize,
                              bd::MaterialRef material) {
        bd::SceneObject& object = world.createObject(name);
        object.transform().setPosition(position);
        return object.addComponent<bd::MeshRenderer>(bd::Mesh{kind, meshSize}, std::move(material));
    }

    void drawScene(float deltaTime = 1.0f / 60.0f) {
        renderer.beginFrame();
        renderer.drawScene(visibility, settings, size, deltaTime);
    }
    void drawFrame() {
        drawScene();
        renderer.drawInterface(world, gui, screen.size, size);
    }

    // Colour of a framebuffer pixel (origin bottom left), 0..1.
    glm::vec4 pixel(int x, int y) const {
        unsigned char p[4] = {};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
    }
    glm::vec4 centre() const { return pixel(size.x / 2, size.y / 2); }

    static bool near(glm::vec4 a, glm::vec4 b, float tolerance = 0.03f) {
        const glm::vec4 d = glm::abs(a - b);
        return d.r <= tolerance && d.g <= tolerance && d.b <= tolerance;
    }

    const glm::vec4 skyColor{0.2f, 0.4f, 0.9f, 1.0f};
    bd::OffscreenContext context;
    bd::Renderer renderer;
    bd::Screen screen;
    bd::VisibilitySystem visibility;
    bd::RenderSettings settings;
    bd::ImmediateGui gui;
    bd::World world;  // last: its objects leave before the services they registered with
    bd::Camera* camera = nullptr;
};
