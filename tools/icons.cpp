// The game's icons, drawn by its own renderer on an offscreen context: the ball resting on a
// platform whose ten boxes wear the ten palette colours, above a few more platforms of the
// tower, under the day sky. Nothing here is committed art; the build draws them.
//
//   boxdive_icons OUTDIR
//
// writes OUTDIR/icon-N.png for every size N in iconSizes (a rounded square, its corners
// see-through) and OUTDIR/icon-maskable-512.png (the sky to every edge, the tower inside the
// middle circle a launcher's mask always keeps), and prints each file it wrote. Exit status 0
// when all were written, 1 when one could not be, 2 for a wrong command line.
#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/angle_axis.h"
#include "platform/core/scene_object.h"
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
#include "scenes/boxTemplates.h"
#include "scenes/boxTuning.h"
#include "scenes/lookTuning.h"
#include "scenes/playerTuning.h"
#include "scenes/towerTemplates.h"

// Private to this file: the library keeps its own copy for screenshots.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

namespace {

// The sizes a launcher, a browser or a desktop asks for (the hicolor theme's 48 to 512 among them).
constexpr std::array iconSizes{48, 64, 128, 192, 256, 512};
constexpr int maskableSize = 512;

// A launcher may cut a maskable icon down to the circle of 40% of its size around the middle:
// the tower is framed inside a circle a little smaller than that. The rounded square's tower
// keeps clear of its cut corners.
constexpr float maskableSubjectShare = 0.74f;
constexpr float squareSubjectShare = 0.92f;
constexpr float cornerShare = 0.2f;  // the rounded square's corner radius, of the size

// The tower: platforms at the game's row spacing, the top one a colour wheel.
constexpr int platforms = 4;
constexpr float rowSpacing = 2.0f;
constexpr std::array lowerColours{6, 1, 4};  // sky, tangerine, mint under the wheel
constexpr float pitchDegrees = 38.0f;        // looking down on the top platform
constexpr float viewDistance = 48.0f;        // from the tower's middle: a gentle perspective
// The ball rests on the top platform toward the viewer.
const glm::vec3 ballPosition{0.0f, scenes::boxes::thickness * 0.5f + scenes::player::bodyRadius, -4.0f};

// The drawing is this many times the icon's size, then averaged down: smooth edges at 48 pixels.
int supersampling(int size) { return std::clamp(1024 / size, 1, 4); }

struct IconScene {
    bd::Screen screen;
    bd::VisibilitySystem visibility;
    bd::RenderSettings settings;
    bd::ImmediateGui gui;
    bd::World world;  // last: its objects leave before the services they registered with
    bd::Camera* camera = nullptr;
    std::vector<glm::vec3> outline;  // points whose picture holds the whole tower's

    IconScene() {
        world.provide<bd::Screen>(&screen);
        world.provide<bd::VisibilitySystem>(&visibility);
        world.provide<bd::RenderSettings>(&settings);
        world.provide<bd::ImmediateGui>(&gui);
        settings.skybox = scenes::daySkyMaterial();
        settings.lightColor = scenes::look::dayLight;
        settings.ambientColor = scenes::look::dayAmbient;

        const std::vector<bd::MaterialRef> palette = scenes::boxInnerSideMaterials();
        const bd::MaterialRef outside = scenes::platformBoxMaterial(true);
        using namespace scenes::boxes;
        for (int row = 0; row < platforms; ++row) {
            bd::SceneObject& platform = world.createObject("platform");
            platform.transform().setPosition({0.0f, -rowSpacing * float(row), 0.0f});
            for (int i = 0; i < boxesPerPlatform; ++i) {
                // Placed as the game places a platform's boxes: on the wedge's middle line, +x outward.
                bd::SceneObject& box = world.createObject("box", &platform);
                const float middle = glm::radians(wedgeDegrees * (float(i) + 0.5f));
                box.transform().setLocalPosition(boxCentreRadius * glm::vec3(std::cos(middle), 0.0f, std::sin(middle)));
                box.transform().setLocalRotation(bd::angleAxis(-middle, glm::vec3(0.0f, 1.0f, 0.0f)));
                const int colour = row == 0 ? i : lowerColours[std::size_t(row - 1) % lowerColours.size()];
                auto& renderer = box.addComponent<bd::MeshRenderer>(
                    bd::Mesh{bd::MeshKind::wedge, {wedgeLength, thickness, wedgeOuterWidth}},
                    palette[std::size_t(colour)]);
                renderer.setSharedMaterials({palette[std::size_t(colour)], outside});
                // The wedge's outer corners, above and below.
                for (float side : {-0.5f, 0.5f})
                    for (float face : {-0.5f, 0.5f}) {
                        const glm::vec3 corner{wedgeLength * 0.5f, thickness * face, wedgeOuterWidth * side};
                        outline.push_back(platform.transform().position() + box.transform().localPosition() +
                                          box.transform().localRotation() * corner);
                    }
            }
        }
        bd::SceneObject& ball = world.createObject("ball");
        ball.transform().setPosition(ballPosition);
        ball.addComponent<bd::MeshRenderer>(
            bd::Mesh{bd::MeshKind::sphere, glm::vec3(2.0f * scenes::player::bodyRadius)}, outside);
        for (const glm::vec3 axis : {glm::vec3(1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1)})
            for (float side : {-1.0f, 1.0f}) outline.push_back(ballPosition + axis * side * scenes::player::bodyRadius);

        camera = &world.createObject("camera").addComponent<bd::Camera>();
    }

    // Stands the camera so that the tower fills `share` of the picture, centred: of its width and
    // height, or with `round`, of the circle across it.
    void frame(float share, bool round) {
        const glm::vec3 middle{0.0f, -rowSpacing * float(platforms - 1) * 0.5f, 0.0f};
        camera->transform().setPosition(middle - bd::rotationFromEuler(pitchDegrees, 0.0f) *
                                                     glm::vec3(0.0f, 0.0f, viewDistance));
        // The outline's picture, as tangents of the view: its middle, and how far it reaches from it.
        struct Seen {
            glm::vec2 centre;
            float extent;
        };
        const auto look = [&](float pitch) {
            camera->transform().setRotation(bd::rotationFromEuler(pitch, 0.0f));
            const glm::mat4 view = camera->viewMatrix();
            std::vector<glm::vec2> tangents;
            glm::vec2 low{1e9f}, high{-1e9f};
            for (const glm::vec3& point : outline) {
                const glm::vec4 seen = view * glm::vec4(point, 1.0f);
                tangents.emplace_back(seen.x / seen.z, seen.y / seen.z);
                low = glm::min(low, tangents.back());
                high = glm::max(high, tangents.back());
            }
            Seen out{(low + high) * 0.5f, 0.0f};
            for (const glm::vec2& t : tangents) {
                const glm::vec2 d = glm::abs(t - out.centre);
                out.extent = std::max(out.extent, round ? glm::length(d) : std::max(d.x, d.y));
            }
            return out;
        };
        // Turned up or down until the picture is centred (a few turns settle it), then the view
        // narrowed to fit it.
        float pitch = pitchDegrees;
        for (int turn = 0; turn < 5; ++turn) pitch -= glm::degrees(std::atan(look(pitch).centre.y));
        camera->fieldOfView = glm::degrees(2.0f * std::atan(look(pitch).extent / share));
        camera->nearClip = viewDistance * 0.5f;
        camera->farClip = viewDistance * 2.0f;
    }
};

// RGBA, the top row first.
struct Picture {
    int size = 0;
    std::vector<unsigned char> pixels;
};

// The scene at size x size pixels: "" and the picture, else why not.
std::string draw(IconScene& scene, int size, float share, bool round, Picture& out) {
    const int factor = supersampling(size);
    const glm::ivec2 pixels{size * factor};
    bd::OffscreenContext context;
    if (std::string error = context.create(pixels, 4); !error.empty()) return error;
    std::vector<unsigned char> drawn(std::size_t(pixels.x) * std::size_t(pixels.y) * 4);
    {
        bd::Renderer renderer;
        std::string fontError;
        const auto font = bd::findUiFont(fontError);
        if (!fontError.empty()) return fontError;
        if (std::string error = renderer.init(font); !error.empty()) return error;
        scene.screen.size = glm::vec2(pixels);
        scene.frame(share, round);
        renderer.beginFrame();
        renderer.drawScene(scene.visibility, scene.settings, pixels, 0.0f);
        context.resolve();
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, pixels.x, pixels.y, GL_RGBA, GL_UNSIGNED_BYTE, drawn.data());
        if (const GLenum error = glGetError(); error != GL_NO_ERROR)
            return "reading the drawn icon failed (GL error " + std::to_string(error) + ")";
    }
    // Averaged down, flipped to the top row first, opaque.
    const auto channel = [&](int x, int y, int c) {
        return drawn[(std::size_t(y) * std::size_t(pixels.x) + std::size_t(x)) * 4 + std::size_t(c)];
    };
    out.size = size;
    out.pixels.assign(std::size_t(size) * std::size_t(size) * 4, 255);
    const int samples = factor * factor;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int j = 0; j < factor; ++j)
                    for (int i = 0; i < factor; ++i) sum += channel(x * factor + i, y * factor + j, c);
                out.pixels[(std::size_t(size - 1 - y) * std::size_t(size) + std::size_t(x)) * 4 + std::size_t(c)] =
                    static_cast<unsigned char>((sum + samples / 2) / samples);
            }
    return "";
}

// Clears the corners outside a square with rounded corners, with a pixel of soft edge.
void roundCorners(Picture& picture) {
    const float size = float(picture.size);
    const float corner = size * cornerShare;
    for (int y = 0; y < picture.size; ++y)
        for (int x = 0; x < picture.size; ++x) {
            const glm::vec2 p{float(x) + 0.5f, float(y) + 0.5f};
            // Distance past the rounded edge: the nearest point of the inner square, less the radius.
            const glm::vec2 inner = glm::clamp(p, glm::vec2(corner), glm::vec2(size - corner));
            const float outside = glm::length(p - inner) - corner;
            const float cover = std::clamp(0.5f - outside, 0.0f, 1.0f);
            unsigned char& alpha =
                picture.pixels[(std::size_t(y) * std::size_t(picture.size) + std::size_t(x)) * 4 + 3];
            alpha = static_cast<unsigned char>(std::lround(255.0f * cover));
        }
}

std::string writePng(const std::filesystem::path& file, const Picture& picture) {
    errno = 0;
    if (!stbi_write_png(file.string().c_str(), picture.size, picture.size, 4, picture.pixels.data(), picture.size * 4))
        return "cannot write " + file.string() + (errno ? std::string(": ") + std::strerror(errno) : std::string());
    return "";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 || argv[1][0] == '\0' || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: boxdive_icons OUTDIR\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (!std::filesystem::is_directory(folder)) {
        std::fprintf(stderr, "boxdive_icons: %s is not a folder that can be made%s%s\n", folder.string().c_str(),
                     ec ? ": " : "", ec ? ec.message().c_str() : "");
        return 1;
    }

    IconScene scene;
    struct Icon {
        std::string name;
        int size;
        bool maskable;
    };
    std::vector<Icon> icons;
    for (int size : iconSizes) icons.push_back({"icon-" + std::to_string(size) + ".png", size, false});
    icons.push_back({"icon-maskable-" + std::to_string(maskableSize) + ".png", maskableSize, true});

    for (const Icon& icon : icons) {
        Picture picture;
        std::string error =
            draw(scene, icon.size, icon.maskable ? maskableSubjectShare : squareSubjectShare, icon.maskable, picture);
        if (error.empty()) {
            if (!icon.maskable) roundCorners(picture);
            error = writePng(folder / icon.name, picture);
        }
        if (!error.empty()) {
            std::fprintf(stderr, "boxdive_icons: %s: %s\n", icon.name.c_str(), error.c_str());
            return 1;
        }
        std::printf("%s\n", (folder / icon.name).string().c_str());
    }
    return 0;
}
