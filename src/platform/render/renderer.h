#pragma once
// Draws the world with GLES 3 (only what WebGL 2 also has): the 3D view from the main camera,
// then the interface on top. Needs a current context for everything after init().
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/render/render_stats.h"
#include "platform/render/resolution_governor.h"

namespace bd {

class Camera;
class ImmediateGui;
class VisibilitySystem;
class World;
struct RenderSettings;

class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // "" when ready, else why not (naming the file that could not be read).
    std::string init(const std::filesystem::path& fontFile);
    bool ready() const;

    void beginFrame();  // resets stats()
    // How finely the 3D view is drawn from the next frame on: a step below the full size draws
    // it into a smaller buffer stretched over the framebuffer. The interface is never scaled.
    void setResolution(ResolutionStep step);
    // The driver would not multisample the view; it is drawn with one sample instead.
    bool multisamplingRefused() const;
    // Clear, sky, opaque instanced batches, transparent pass back to front, particles.
    void drawScene(VisibilitySystem& visibility, const RenderSettings& settings, glm::ivec2 framebufferPixels,
                   float deltaTime);
    // Every active canvas by sort order, then this frame's immediate-mode draws. screenSize is the
    // game's screen in its pixels (origin bottom left), stretched over the framebuffer.
    void drawInterface(World& world, const ImmediateGui& gui, glm::vec2 screenSize, glm::ivec2 framebufferPixels);
    // A few lines of text in the top-left corner.
    void drawOverlay(const std::vector<std::string>& lines, glm::ivec2 framebufferPixels);
    const RenderStats& stats() const;

private:
    void drawView(VisibilitySystem& visibility, const Camera& camera, const RenderSettings& settings);

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace bd
