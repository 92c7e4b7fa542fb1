#pragma once
// Draws the engine's frame with the renderer, on whatever context is current: the window's or
// an offscreen one. The window and the page have it adapt the 3D view's resolution to the
// frames they make; a picture is drawn at the full size.
#include <filesystem>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/render/renderer.h"
#include "platform/render/resolution_governor.h"

namespace bd {

class Engine;

class FramePainter {
public:
    // Who makes the drawing smaller when the governor asks: the renderer, drawing the view into
    // a smaller buffer; or the caller, which shrinks the framebuffer itself (a page's canvas).
    enum class Scaling { inRenderer, byCaller };

    // Needs the context current. "" when ready, else why not.
    std::string init(const std::filesystem::path& dataFolder);
    bool ready() const { return ready_; }

    // From here on the frames' times set the resolution, starting at the finest; a software
    // driver (told by the renderer's name) starts, and stays, without multisampling.
    void adaptToFrames(Scaling scaling, const std::string& rendererName);
    // GL_RENDERER of the current context.
    static std::string currentRendererName();
    // The time between this frame's start and the previous one's, in milliseconds (0: none);
    // true when the resolution changed with it.
    bool addFrameTime(double ms);
    // The step the governor is at; with byCaller, the caller applies its scale.
    ResolutionStep resolution() const { return governor_.current(); }
    const ResolutionGovernor& governor() const { return governor_; }
    bool adapting() const { return adapting_; }
    bool softwareDriver() const { return software_; }
    const std::string& rendererName() const { return rendererName_; }
    bool multisamplingRefused() const { return renderer_.multisamplingRefused(); }
    // One line for the statistics overlay: "view 85% 1x".
    std::string resolutionLine() const;

    // In the frame loop's render step: the 3D view.
    void drawScene(Engine& engine, glm::ivec2 pixels);
    // After the immediate-mode pass: the interface, then the overlay when it has lines.
    void drawInterface(Engine& engine, glm::ivec2 pixels, const std::vector<std::string>& overlay);
    int drawCalls() const { return renderer_.stats().drawCalls; }

private:
    void applyResolution();

    Renderer renderer_;
    ResolutionGovernor governor_;
    Scaling scaling_ = Scaling::inRenderer;
    std::string rendererName_;
    bool ready_ = false;
    bool adapting_ = false;
    bool software_ = false;
};

}  // namespace bd
