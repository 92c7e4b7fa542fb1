/*
 * Gives the 3D view a buffer of its own when the step asks for samples or a smaller size, and
 * copies it onto the framebuffer afterwards. begin remembers the framebuffer bound at the time,
 * and make and finish bind it again, so each finish must follow its begin. A refusal by the driver
 * is remembered for the life of the object, and the view then falls back to plainer drawing.
 */
#include "platform/render/scene_target.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

#include "platform/render/gles.h"

namespace bd {

SceneTarget::~SceneTarget() { release(); }

void SceneTarget::release() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (color_) glDeleteRenderbuffers(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    // Zero marks each name as gone, so a second release does nothing and make knows it has to
    // build anew.
    framebuffer_ = color_ = depth_ = 0;
    size_ = glm::ivec2(0);
    samples_ = 0;
}

bool SceneTarget::make(glm::ivec2 size, int samples) {
    if (framebuffer_ && size == size_ && samples == samples_) return true;
    release();
    // Samples are folded onto the framebuffer only between buffers of one format; an opaque
    // framebuffer (a page's canvas without alpha) has none.
    GLint alphaBits = 0;
    // Asked while the outer framebuffer is still bound, since the answer is about the bound one.
    glGetIntegerv(GL_ALPHA_BITS, &alphaBits);
    const GLenum colorFormat = alphaBits > 0 ? GL_RGBA8 : GL_RGB8;
    glGenRenderbuffers(1, &color_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples > 1 ? samples : 0, colorFormat, size.x, size.y);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples > 1 ? samples : 0, GL_DEPTH24_STENCIL8, size.x, size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(outer_));
    if (!complete) {
        // Drops the half-made buffer, so the early return above cannot take it for a usable one.
        release();
        return false;
    }
    size_ = size;
    samples_ = samples;
    checked_ = false;
    return true;
}

// Falls back to the framebuffer itself, still bound, whenever no separate buffer is needed or one
// cannot be made.
glm::ivec2 SceneTarget::begin(glm::ivec2 framebufferPixels, ResolutionStep step) {
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &outer_);
    outerPixels_ = framebufferPixels;
    apart_ = false;
    drawn_ = framebufferPixels;
    int samples = 1;
    if (step.samples > 1 && !multisampleRefused_) {
        GLint most = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &most);
        samples = std::min(step.samples, static_cast<int>(most));
        // A driver limit of one sample or none counts as a refusal, and the limit is not asked for
        // again.
        if (samples <= 1) multisampleRefused_ = true;
    }
    glm::ivec2 size = framebufferPixels;
    if (step.scale < 1.0f && !smallerRefused_) {
        const float scale = std::max(step.scale, 0.05f);
        // At 0.85, a 1280 by 720 framebuffer gives 1088 by 612. The floor of one pixel keeps a
        // tiny framebuffer from rounding to an empty buffer.
        size = glm::max(glm::ivec2(static_cast<int>(std::lround(framebufferPixels.x * scale)),
                                   static_cast<int>(std::lround(framebufferPixels.y * scale))),
                        glm::ivec2(1));
    }
    // A multisampled buffer is folded onto the framebuffer only at the same size.
    if (size != framebufferPixels) samples = 1;
    // A buffer made earlier is kept here, ready if the same size and samples come back.
    if (size == framebufferPixels && samples <= 1) return drawn_;
    if (!make(size, samples)) {
        (samples > 1 ? multisampleRefused_ : smallerRefused_) = true;
        return drawn_;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    apart_ = true;
    drawn_ = size;
    return drawn_;
}

void SceneTarget::finish() {
    if (!apart_) return;
    // Clears errors left by earlier calls, so that the check below blames only this copy.
    if (!checked_)
        while (glGetError() != GL_NO_ERROR) {}
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(outer_));
    // Only colour is copied. Equal sizes need no filtering, and folding samples requires them;
    // otherwise linear filtering smooths the stretch.
    glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, outerPixels_.x, outerPixels_.y, GL_COLOR_BUFFER_BIT,
                      size_ == outerPixels_ ? GL_NEAREST : GL_LINEAR);
    // The buffer's contents are not needed again: a tiled GPU need not write them out.
    const GLenum attachments[] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_STENCIL_ATTACHMENT};
    // Invalidating acts on the bound framebuffer, and must come after the copy, which still needs
    // the contents.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glInvalidateFramebuffer(GL_FRAMEBUFFER, 2, attachments);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(outer_));
    if (!checked_) {
        checked_ = true;
        // Checked once per buffer: asking the driver each frame would make it wait for the GPU.
        if (glGetError() != GL_NO_ERROR) {
            (samples_ > 1 ? multisampleRefused_ : smallerRefused_) = true;
            // The outer framebuffer is already bound again, so deleting this one does not disturb
            // the binding.
            release();
        }
    }
}

}  // namespace bd
