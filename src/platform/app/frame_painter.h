#pragma once
// Draws the engine's frame with the renderer, on whatever context is current: the window's or
// an offscreen one.
#include <filesystem>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/render/renderer.h"

namespace bd {

class Engine;

class FramePainter {
public:
    // Needs the context current. "" when ready, else why not.
    std::string init(const std::filesystem::path& dataFolder);
    bool ready() const { return ready_; }

    // In the frame loop's render step: the 3D view.
    void drawScene(Engine& engine, glm::ivec2 pixels);
    // After the immediate-mode pass: the interface, then the overlay when it has lines.
    void drawInterface(Engine& engine, glm::ivec2 pixels, const std::vector<std::string>& overlay);
    int drawCalls() const { return renderer_.stats().drawCalls; }

private:
    Renderer renderer_;
    bool ready_ = false;
};

}  // namespace bd
