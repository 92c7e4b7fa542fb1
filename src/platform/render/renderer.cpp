#include "platform/render/renderer.h"

namespace bd {

struct Renderer::Impl {
    RenderStats stats;
    bool ready = false;
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
Renderer::~Renderer() = default;

std::string Renderer::init(const std::filesystem::path& /*fontFile*/) {
    impl_->ready = true;
    return "";
}

bool Renderer::ready() const { return impl_->ready; }

void Renderer::beginFrame() { impl_->stats = {}; }

void Renderer::drawScene(const VisibilitySystem&, const RenderSettings&, glm::ivec2, float) {}

void Renderer::drawInterface(World&, const ImmediateGui&, glm::vec2, glm::ivec2) {}

void Renderer::drawOverlay(const std::vector<std::string>&, glm::ivec2) {}

const RenderStats& Renderer::stats() const { return impl_->stats; }

}  // namespace bd
