#pragma once
// A GLES 3 context with no display at all (EGL's surfaceless platform), with a framebuffer
// object of the given size bound for drawing. For tests, benchmarks and headless pictures.
#include <string>

#include <glm/vec2.hpp>

namespace bd {

class OffscreenContext {
public:
    OffscreenContext() = default;
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    // "" when the context is current with its framebuffer bound, else why not. With samples
    // above 1 it draws multisampled (smooth edges); resolve() then makes the picture readable.
    std::string create(glm::ivec2 size, int samples = 1);
    bool valid() const { return valid_; }
    glm::ivec2 size() const { return size_; }
    // Makes this context current again with its framebuffer bound (after another took over).
    void bind() const;
    // Multisampled: folds the samples into the plain framebuffer and binds that for reading.
    void resolve() const;

private:
    void destroy();

    void* display_ = nullptr;
    void* context_ = nullptr;
    unsigned framebuffer_ = 0;
    unsigned colorBuffer_ = 0;
    unsigned depthBuffer_ = 0;
    unsigned multisampleFramebuffer_ = 0;  // drawn into when multisampled, else 0
    unsigned multisampleColor_ = 0;
    unsigned multisampleDepth_ = 0;
    glm::ivec2 size_{0};
    bool valid_ = false;
};

}  // namespace bd
