/*
 * Gives GL a place to draw without a window: an EGL context with no surface, rendering into
 * framebuffers of its own. create() sets up display, context and buffers in that order and returns
 * "" or an error, calling destroy() on failures after the display is stored. With more than one
 * sample, drawing goes to a multisampled framebuffer, and resolve() copies it into the plain one.
 * A frame therefore runs bind(), drawing, resolve(). All instances share one display, which
 * destroy() leaves alone.
 */
#include "platform/render/offscreen_context.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include "platform/render/gles.h"

namespace bd {
namespace {

// The surfaceless display, initialised once and kept for the process: terminating it unloads
// the driver, whose remaining blocks would then read as leaks.
EGLDisplay sharedDisplay = EGL_NO_DISPLAY;

// Compares whole space-separated words, since a plain substring search would also accept a longer
// extension name that merely begins with the one wanted. A null list, which EGL returns when the
// query fails, counts as having none.
bool hasExtension(const char* list, std::string_view name) {
    if (!list) return false;
    for (std::string_view rest = list; !rest.empty();) {
        const std::size_t end = std::min(rest.find(' '), rest.size());
        if (rest.substr(0, end) == name) return true;
        // After the last word end equals the size, so end + 1 would run past the view; the clamp
        // empties it and ends the loop.
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    return false;
}

std::string eglFailure(const char* what) {
    char code[16];
    // eglGetError also resets the error, so this has to run before any other EGL call, destroy()
    // included; that is why create() builds its message first and cleans up second.
    std::snprintf(code, sizeof(code), "0x%04x", static_cast<unsigned>(eglGetError()));
    return std::string("offscreen context: ") + what + " failed (EGL error " + code + ")";
}

}  // namespace

OffscreenContext::~OffscreenContext() { destroy(); }

std::string OffscreenContext::create(glm::ivec2 size, int samples) {
    // Calling create() again replaces the earlier context, and a failed call leaves the object
    // empty rather than with its old one.
    destroy();
    if (size.x <= 0 || size.y <= 0)
        return "offscreen context: size " + std::to_string(size.x) + "x" + std::to_string(size.y) + " is empty";
    if (sharedDisplay == EGL_NO_DISPLAY) {
        // Asking without a display lists the client extensions, which tell whether a surfaceless
        // display can be requested at all.
        const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
        if (!hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless"))
            return "offscreen context: EGL has no surfaceless platform (EGL_MESA_platform_surfaceless)";
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (!getPlatformDisplay) return "offscreen context: EGL lacks eglGetPlatformDisplayEXT";
        EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (display == EGL_NO_DISPLAY) return eglFailure("eglGetPlatformDisplayEXT");
        EGLint major = 0, minor = 0;
        if (!eglInitialize(display, &major, &minor)) return eglFailure("eglInitialize");
        // Stored only once initialised, so after a failure the next create() tries from the
        // beginning.
        sharedDisplay = display;
    }
    EGLDisplay display = sharedDisplay;
    display_ = display;
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        std::string error = eglFailure("eglBindAPI(GLES)");
        destroy();
        return error;
    }

    // No surface at all, so any config (or none) will do.
    EGLConfig config = EGL_NO_CONFIG_KHR;
    // Without this extension a context needs a real config, so the first one that can render GLES
    // 3 is taken.
    if (!hasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_no_config_context")) {
        const EGLint wanted[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_NONE};
        EGLint found = 0;
        if (!eglChooseConfig(display, wanted, &config, 1, &found) || found == 0) {
            std::string error = eglFailure("eglChooseConfig(GLES 3)");
            destroy();
            return error;
        }
    }
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT) {
        std::string error = eglFailure("eglCreateContext(GLES 3.0)");
        destroy();
        return error;
    }
    // Stored before it is made current, so that destroy() can release it if a later step fails.
    context_ = context;
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        std::string error = eglFailure("eglMakeCurrent");
        destroy();
        return error;
    }

    // The single-sample pair is made even when multisampling is wanted: it is the target of
    // resolve() and the fallback if the multisampled framebuffer is incomplete.
    glGenRenderbuffers(1, &colorBuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
    glGenRenderbuffers(1, &depthBuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.x, size.y);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        destroy();
        return "offscreen context: the " + std::to_string(size.x) + "x" + std::to_string(size.y) +
               " framebuffer is incomplete";
    }
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    // A request beyond the driver's limit is lowered, not refused: 8 with a limit of 4 gives 4. A
    // result of 1 or less skips multisampling.
    samples = std::min(samples, int(most));
    if (samples > 1) {
        glGenRenderbuffers(1, &multisampleColor_);
        glBindRenderbuffer(GL_RENDERBUFFER, multisampleColor_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
        glGenRenderbuffers(1, &multisampleDepth_);
        glBindRenderbuffer(GL_RENDERBUFFER, multisampleDepth_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, size.x, size.y);
        glGenFramebuffers(1, &multisampleFramebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, multisampleFramebuffer_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, multisampleColor_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, multisampleDepth_);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            // Plain edges, then: the single-sample framebuffer still draws.
            glDeleteFramebuffers(1, &multisampleFramebuffer_);
            glDeleteRenderbuffers(1, &multisampleColor_);
            glDeleteRenderbuffers(1, &multisampleDepth_);
            multisampleFramebuffer_ = multisampleColor_ = multisampleDepth_ = 0;
            glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        }
    }
    // There is no window surface to take a viewport size from, so it is set by hand.
    glViewport(0, 0, size.x, size.y);
    size_ = size;
    valid_ = true;
    return "";
}

// Copies colour only; depth stays in the multisampled buffer. Source and target rectangles are
// equal, as GLES requires when the source is multisampled. The plain framebuffer is left bound,
// ready for reading, so bind() must come before the next frame's drawing. Without multisampling
// there is nothing to copy and the binding is untouched.
void OffscreenContext::resolve() const {
    if (!valid_ || !multisampleFramebuffer_) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, multisampleFramebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_);
    glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
}

void OffscreenContext::bind() const {
    if (!valid_) return;
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_);
    glBindFramebuffer(GL_FRAMEBUFFER, multisampleFramebuffer_ ? multisampleFramebuffer_ : framebuffer_);
}

void OffscreenContext::destroy() {
    if (context_) {
        // GL names belong to a context, so this one must be current for the deletes to reach its
        // own objects. Afterwards no context is current on the thread, and another
        // OffscreenContext needs its bind() again.
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_);
        if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
        if (colorBuffer_) glDeleteRenderbuffers(1, &colorBuffer_);
        if (depthBuffer_) glDeleteRenderbuffers(1, &depthBuffer_);
        if (multisampleFramebuffer_) glDeleteFramebuffers(1, &multisampleFramebuffer_);
        if (multisampleColor_) glDeleteRenderbuffers(1, &multisampleColor_);
        if (multisampleDepth_) glDeleteRenderbuffers(1, &multisampleDepth_);
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display_, context_);
    }
    // Zeroed names make a second destroy() harmless, as happens when create() has failed and the
    // destructor follows.
    framebuffer_ = colorBuffer_ = depthBuffer_ = 0;
    multisampleFramebuffer_ = multisampleColor_ = multisampleDepth_ = 0;
    context_ = nullptr;
    display_ = nullptr;
    size_ = {0, 0};
    valid_ = false;
}

}  // namespace bd
