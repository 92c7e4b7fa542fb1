#pragma once
// Where the 3D view is drawn before the frame's framebuffer has it. At the full size and one
// sample it is the framebuffer itself, at no cost. Multisampled, it is a buffer of the
// framebuffer's size whose samples are folded onto it; smaller, a buffer stretched over it. The
// interface is drawn afterwards straight onto the framebuffer, so its text stays sharp. Needs a
// current context.
#include <glm/vec2.hpp>

#include "platform/render/resolution_governor.h"

namespace bd {

class SceneTarget {
public:
    SceneTarget() = default;
    ~SceneTarget();
    SceneTarget(const SceneTarget&) = delete;
    SceneTarget& operator=(const SceneTarget&) = delete;

    // Binds what the view is drawn into for a framebuffer of these pixels (the one bound now)
    // and returns its size.
    glm::ivec2 begin(glm::ivec2 framebufferPixels, ResolutionStep step);
    // The drawn view onto the framebuffer, which is bound again.
    void finish();

    // The driver refused a multisampled buffer (or folding it onto the framebuffer): from then
    // on the view is drawn with one sample.
    bool multisamplingRefused() const { return multisampleRefused_; }
    // Of the last frame: whether it was drawn apart from the framebuffer, and at what size.
    bool drawnApart() const { return apart_; }
    glm::ivec2 drawnPixels() const { return drawn_; }

private:
    bool make(glm::ivec2 size, int samples);
    void release();

    unsigned framebuffer_ = 0;
    unsigned color_ = 0;
    unsigned depth_ = 0;
    glm::ivec2 size_{0};
    int samples_ = 0;
    bool checked_ = false;  // the first copy of a new buffer is checked for the driver's word

    int outer_ = 0;
    glm::ivec2 outerPixels_{0};
    glm::ivec2 drawn_{0};
    bool apart_ = false;
    bool multisampleRefused_ = false;
    bool smallerRefused_ = false;
};

}  // namespace bd
