/*
 * Draws the scene, the interface and a text overlay with the current GL context, gathering
 * statistics across them. Until init succeeds the draws issue nothing, though drawScene still
 * advances the particles. The scene goes through a target that may differ in size from the
 * framebuffer; the interface and overlay use the framebuffer's size and share one batch, which
 * each clears before filling.
 */
#include "platform/render/renderer.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/gles.h"
#include "platform/render/mesh_pass.h"
#include "platform/render/particle_pass.h"
#include "platform/render/particle_simulator.h"
#include "platform/render/render_settings.h"
#include "platform/render/scene_batcher.h"
#include "platform/render/scene_target.h"
#include "platform/render/sky_pass.h"
#include "platform/render/ui_pass.h"
#include "platform/render/visibility_system.h"
#include "platform/ui/font_atlas.h"
#include "platform/ui/immediate_gui.h"
#include "platform/ui/interface_painter.h"
#include "platform/ui/ui_batch.h"

namespace bd {
namespace {

const glm::vec4 noSkyColor{0.35f, 0.38f, 0.45f, 1.0f};
const glm::vec4 overlayBackColor{0.0f, 0.0f, 0.0f, 0.55f};
const glm::vec4 overlayTextColor{1.0f, 1.0f, 1.0f, 1.0f};

// The first camera that is switched on; a scene whose cameras are all off shows nothing.
const Camera* viewingCamera(const VisibilitySystem& visibility) {
    for (const Camera* c : visibility.cameras())
        if (c->enabled()) return c;
    return nullptr;
}

// Guards every draw against an empty framebuffer, such as a minimised window may report.
bool hasArea(glm::ivec2 pixels) { return pixels.x > 0 && pixels.y > 0; }

}  // namespace

// Held through a pointer so that init can discard the whole set and build a fresh one.
struct Renderer::Impl {
    RenderStats stats;
    bool ready = false;
    FontAtlas font;
    SkyPass sky;
    MeshPass meshes;
    ParticlePass particles;
    UiPass ui;
    SceneBatcher batcher;
    ParticleSimulator simulator;
    InterfacePainter painter;
    UiBatch uiBatch;
    std::vector<GlyphQuad> glyphs;
    SceneTarget target;
    ResolutionStep resolution;
};

// The Impl exists from the start, so the resolution can be set and the stats read before init.
Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
Renderer::~Renderer() = default;

std::string Renderer::init(const std::filesystem::path& fontFile) {
    // Saved because setResolution may have been called already, and the new Impl would forget it.
    const ResolutionStep resolution = impl_->resolution;
    impl_ = std::make_unique<Impl>();  // a second init starts over, releasing the first one's objects
    impl_->resolution = resolution;
    if (std::string error = impl_->font.load(fontFile); !error.empty()) return error;
    // A null version string means no context is current, which has to be known before the passes
    // make GL calls.
    if (!glGetString(GL_VERSION)) return "no current GLES 3 context to draw with";
    // All four inits run, left to right, before the first error is reported. The interface pass
    // needs the font loaded above. On an error ready stays false.
    for (std::string error :
         {impl_->sky.init(), impl_->meshes.init(), impl_->particles.init(), impl_->ui.init(impl_->font)})
        if (!error.empty()) return "renderer: " + error;
    impl_->ready = true;
    return "";
}

bool Renderer::ready() const { return impl_->ready; }

// Call before the first draw of a frame: the scene, interface and overlay all pass these same
// counters on.
void Renderer::beginFrame() { impl_->stats = {}; }

// Takes effect at the next drawScene, which hands it to the target.
void Renderer::setResolution(ResolutionStep step) { impl_->resolution = step; }

bool Renderer::multisamplingRefused() const { return impl_->target.multisamplingRefused(); }

void Renderer::drawScene(VisibilitySystem& visibility, const RenderSettings& settings, glm::ivec2 framebufferPixels,
                         float deltaTime) {
    Impl& r = *impl_;
    // Effects move on whether or not anything sees them.
    r.simulator.update(visibility.particleSystems(), deltaTime);
    if (!r.ready || !hasArea(framebufferPixels)) return;
    // The viewport must follow the size the target returns, not the framebuffer's.
    const glm::ivec2 drawn = r.target.begin(framebufferPixels, r.resolution);
    glViewport(0, 0, drawn.x, drawn.y);
    // glClear respects the depth mask, so with depth writes left off the old depths would survive.
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (const Camera* camera = viewingCamera(visibility)) drawView(visibility, *camera, settings);
    r.target.finish();
    glViewport(0, 0, framebufferPixels.x, framebufferPixels.y);
}

// The order layers the picture: sky, meshes, particles, then the veil over them all.
void Renderer::drawView(VisibilitySystem& visibility, const Camera& camera, const RenderSettings& settings) {
    Impl& r = *impl_;
    r.sky.draw(settings.skybox ? settings.skybox->color : noSkyColor, settings.tint, settings.warmth, r.stats);
    // A shaken view is drawn from beside the camera; the camera itself stays where it is.
    const glm::mat4 view = glm::translate(camera.viewMatrix(), -settings.viewOffset);
    const glm::mat4 viewProjection = camera.projectionMatrix() * view;
    // The frustum is the camera's own, without the offset, while the view carries it. Must precede
    // the mesh draw, which reads these batches.
    r.batcher.collect(visibility, camera.frustum(), view);
    r.meshes.draw(r.batcher, viewProjection, settings, r.stats);
    r.particles.draw(r.simulator.billboards(), view, viewProjection, r.stats);
    r.sky.drawVeil(settings.veil, r.stats);
}

void Renderer::drawInterface(World& world, const ImmediateGui& gui, glm::vec2 screenSize,
                             glm::ivec2 framebufferPixels) {
    Impl& r = *impl_;
    if (!r.ready || !hasArea(framebufferPixels) || screenSize.x <= 0.0f || screenSize.y <= 0.0f) return;
    // The smaller ratio fits both axes: 1600 by 900 pixels for a screen of 800 by 600 gives min(2,
    // 1.5) = 1.5.
    const float devicePixels =
        std::min(float(framebufferPixels.x) / screenSize.x, float(framebufferPixels.y) / screenSize.y);
    r.uiBatch.clear();
    r.painter.paint(world, gui, &r.font, devicePixels, r.uiBatch);
    r.ui.draw(r.uiBatch, screenSize, framebufferPixels, r.stats);
}

void Renderer::drawOverlay(const std::vector<std::string>& lines, glm::ivec2 framebufferPixels) {
    Impl& r = *impl_;
    if (!r.ready || !hasArea(framebufferPixels) || lines.empty()) return;
    const glm::vec2 screen{framebufferPixels};
    // A sixtieth of the height, but at least 14: 1080 gives 18, while 600 would give 10 and is
    // raised to 14.
    const float size = std::max(14.0f, screen.y / 60.0f);
    const float margin = size * 0.5f;
    float width = 0.0f;
    for (const std::string& line : lines) width = std::max(width, r.font.lineWidth(line, size));
    const float height = float(lines.size()) * r.font.lineHeight(size);
    r.uiBatch.clear();
    // Here y points up, so the box is placed by its lower edge and reaches the top of the screen.
    r.uiBatch.addRect({0.0f, screen.y - height - 2.0f * margin, width + 2.0f * margin, height + 2.0f * margin},
                      overlayBackColor);
    r.glyphs.clear();
    // The first baseline sits one ascent below the margin; each further line steps down by a line
    // height.
    float baseline = screen.y - margin - r.font.ascent(size);
    for (const std::string& line : lines) {
        r.font.layoutLine(line, size, {margin, baseline}, 1.0f, r.glyphs);
        baseline -= r.font.lineHeight(size);
    }
    r.uiBatch.addGlyphs(r.glyphs, overlayTextColor);
    r.ui.draw(r.uiBatch, screen, framebufferPixels, r.stats);
}

// Refers into the current Impl, which init replaces, so do not keep the reference across an init.
const RenderStats& Renderer::stats() const { return impl_->stats; }

}  // namespace bd
