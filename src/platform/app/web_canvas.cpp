#ifdef __EMSCRIPTEN__
#include "platform/app/web_canvas.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include <glm/common.hpp>

namespace bd {
namespace {

constexpr const char* canvasSelector = "#canvas";
// A huge canvas on a high-density monitor would cost more than it shows.
constexpr int maxBufferSide = 4096;
// A phone's 3x screen would have the GPU fill nine pixels for each one the eye can tell apart:
// the buffer keeps to at most two pixels a CSS pixel and about a phone's 2x screen in all.
constexpr double maxPixelRatio = 2.0;
constexpr double maxBufferPixels = 1.4e6;

// clang-format off
EM_JS(void, webCanvasBox, (double* out), {
    const canvas = document.getElementById("canvas");
    const r = canvas ? canvas.getBoundingClientRect() : { left : 0, top : 0, width : 1, height : 1 };
    HEAPF64[(out >> 3) + 0] = r.left;
    HEAPF64[(out >> 3) + 1] = r.top;
    HEAPF64[(out >> 3) + 2] = r.width;
    HEAPF64[(out >> 3) + 3] = r.height;
});
// clang-format on

// The strips the notch and the home bar cover (CSS pixels: left, bottom, right, top) and the
// layout viewport's size, read through a hidden element padded by the safe area.
// clang-format off
EM_JS(void, webSafeArea, (double* out), {
    let probe = document.getElementById("safe-area-probe");
    if (!probe) {
        probe = document.createElement("div");
        probe.id = "safe-area-probe";
        probe.style.cssText = "position:fixed;visibility:hidden;pointer-events:none;left:0;top:0;" +
                              "padding:env(safe-area-inset-top,0px) env(safe-area-inset-right,0px) " +
                              "env(safe-area-inset-bottom,0px) env(safe-area-inset-left,0px)";
        document.body.appendChild(probe);
    }
    const s = getComputedStyle(probe);
    HEAPF64[(out >> 3) + 0] = parseFloat(s.paddingLeft) || 0;
    HEAPF64[(out >> 3) + 1] = parseFloat(s.paddingBottom) || 0;
    HEAPF64[(out >> 3) + 2] = parseFloat(s.paddingRight) || 0;
    HEAPF64[(out >> 3) + 3] = parseFloat(s.paddingTop) || 0;
    HEAPF64[(out >> 3) + 4] = window.innerWidth;
    HEAPF64[(out >> 3) + 5] = window.innerHeight;
});
// clang-format on

// What draws: a browser hides the GPU's name from GL_RENDERER but may tell it through this
// extension (a software fallback's name is what matters here).
// clang-format off
EM_JS(char*, webRendererName, (), {
    let name = "";
    try {
        const gl = GL.currentContext && GL.currentContext.GLctx;
        if (gl) {
            const info = gl.getExtension("WEBGL_debug_renderer_info");
            name = String(gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER) || "");
        }
    } catch (e) {
    }
    return allocateUTF8(name);
});
// clang-format on

EM_BOOL onContextLost(int, const void*, void* self) {
    static_cast<WebCanvas*>(self)->setLost(true);
    // Handled: the browser is to give the context back when it can.
    return EM_TRUE;
}

EM_BOOL onContextRestored(int, const void*, void* self) {
    static_cast<WebCanvas*>(self)->setLost(false);
    return EM_TRUE;
}

}  // namespace

std::string WebCanvas::createContext() {
    followPage();
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    // As the desktop's window: an opaque buffer with depth and stencil, one sample (the
    // renderer multisamples the view itself when the frames leave room for it).
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_TRUE;
    attributes.antialias = EM_FALSE;
    attributes.premultipliedAlpha = EM_TRUE;
    attributes.preserveDrawingBuffer = EM_FALSE;
    attributes.failIfMajorPerformanceCaveat = EM_FALSE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(canvasSelector, &attributes);
    if (context <= 0) return "this browser gives the page no WebGL 2 context";
    if (emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS)
        return "the WebGL 2 context could not be made current";
    emscripten_set_webglcontextlost_callback(canvasSelector, this, EM_FALSE, onContextLost);
    emscripten_set_webglcontextrestored_callback(canvasSelector, this, EM_FALSE, onContextRestored);
    return {};
}

void WebCanvas::setLost(bool lost) {
    if (lost_ && !lost) restored_ = true;
    lost_ = lost;
}

bool WebCanvas::takeRestored() { return std::exchange(restored_, false); }

std::string WebCanvas::rendererName() const {
    char* name = webRendererName();
    std::string text = name ? name : "";
    std::free(name);
    return text;
}

void WebCanvas::setBufferScale(float scale) {
    bufferScale_ = std::clamp(scale, 0.05f, 1.0f);
    sizeBuffer();
}

void WebCanvas::sizeBuffer() {
    const glm::ivec2 wanted = glm::max(glm::ivec2(static_cast<int>(std::lround(pixels_.x * bufferScale_)),
                                                  static_cast<int>(std::lround(pixels_.y * bufferScale_))),
                                       glm::ivec2(1));
    if (wanted == buffer_) return;
    emscripten_set_canvas_element_size(canvasSelector, wanted.x, wanted.y);
    buffer_ = wanted;
}

bool WebCanvas::followPage() {
    double box[4] = {0.0, 0.0, 1.0, 1.0};
    webCanvasBox(box);
    box_ = glm::dvec4(box[0], box[1], std::max(box[2], 1.0), std::max(box[3], 1.0));
    double cssWidth = 0.0, cssHeight = 0.0;
    emscripten_get_element_css_size(canvasSelector, &cssWidth, &cssHeight);
    double ratio = std::clamp(emscripten_get_device_pixel_ratio(), 0.25, maxPixelRatio);
    if (const double pixels = cssWidth * cssHeight * ratio * ratio; pixels > maxBufferPixels)
        ratio *= std::sqrt(maxBufferPixels / pixels);
    glm::ivec2 wanted(static_cast<int>(std::lround(cssWidth * ratio)),
                      static_cast<int>(std::lround(cssHeight * ratio)));
    wanted = glm::max(wanted, glm::ivec2(1));
    const int longest = std::max(wanted.x, wanted.y);
    if (longest > maxBufferSide) {
        const double shrink = static_cast<double>(maxBufferSide) / longest;
        wanted = glm::max(glm::ivec2(static_cast<int>(wanted.x * shrink), static_cast<int>(wanted.y * shrink)),
                          glm::ivec2(1));
    }
    // What of the canvas lies under the notch or the home bar, in buffer pixels.
    double area[6] = {0.0, 0.0, 0.0, 0.0, 1.0, 1.0};
    webSafeArea(area);
    const double toBuffer = box_.z > 0.0 ? double(wanted.x) / box_.z : 1.0;
    const glm::vec4 insets{float(std::max(0.0, area[0] - box_.x) * toBuffer),
                           float(std::max(0.0, (box_.y + box_.w) - (area[5] - area[1])) * toBuffer),
                           float(std::max(0.0, (box_.x + box_.z) - (area[4] - area[2])) * toBuffer),
                           float(std::max(0.0, area[3] - box_.y) * toBuffer)};
    if (wanted == pixels_ && insets == safeInsets_) return false;
    pixels_ = wanted;
    safeInsets_ = insets;
    sizeBuffer();
    return true;
}

}  // namespace bd
#endif
