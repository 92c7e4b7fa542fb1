#include "platform/render/offscreen_context.h"

namespace bd {

OffscreenContext::~OffscreenContext() { destroy(); }

std::string OffscreenContext::create(glm::ivec2 size) {
    size_ = size;
    return "offscreen context: not available yet";
}

void OffscreenContext::bind() const {}

void OffscreenContext::destroy() { valid_ = false; }

}  // namespace bd
