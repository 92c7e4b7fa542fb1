#pragma once
// One offscreen context and renderer for a whole benchmark run, at the phone's 540x960; its
// error says why when this machine has none.
#include <string>

#include <glm/vec2.hpp>

#include "platform/render/offscreen_context.h"
#include "platform/render/renderer.h"
#include "platform/ui/ui_font.h"

namespace benchgpu {

constexpr glm::ivec2 framebuffer{540, 960};

struct Gpu {
    bd::OffscreenContext context;
    bd::Renderer renderer;
    std::string error;

    static Gpu& get() {
        static Gpu gpu;
        return gpu;
    }

private:
    Gpu() {
        error = context.create(framebuffer);
        if (!error.empty()) return;
        std::string fontError;
        const auto font = bd::findUiFont(fontError);
        error = font.empty() ? fontError : renderer.init(font);
    }
};

}  // namespace benchgpu
