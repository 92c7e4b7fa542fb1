/*
 * Turns the renderers inside a frustum into instances for drawing. Opaque ones go straight to a
 * bucket for their mesh kind; transparent ones wait in pending_ while small pairs of depth and
 * index are sorted, then are copied out in that order and cut into runs. Each collect starts from
 * empty, so its lists hold until the next collect or clear.
 */
#include "platform/render/scene_batcher.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/transform.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/visibility_system.h"

namespace bd {

void SceneBatcher::clear() {
    for (auto& v : opaque_) v.clear();
    for (auto& v : onTop_) v.clear();
    pending_.clear();
    order_.clear();
    transparent_.clear();
    runs_.clear();
}

void SceneBatcher::collect(VisibilitySystem& visibility, const Camera::Frustum& frustum, const glm::mat4& view) {
    clear();
    visibility.collectInside(frustum, inside_);
    for (const MeshRenderer* r : inside_) {
        if (!r->enabled()) continue;
        const Mesh& mesh = r->mesh();
        // Unit mesh -> the renderer's box -> world.
        glm::mat4 m = r->transform().localToWorld();
        // Must come before the scaling below, as the centre is in local units. With a transform
        // scale of 2, centre.x 1 and size.x 3, the origin moves by 2; scaled first, it would move
        // by 6.
        m[3] = m * glm::vec4(mesh.center, 1.0f);
        m[0] *= mesh.size.x;
        m[1] *= mesh.size.y;
        m[2] *= mesh.size.z;
        const glm::vec3 centre{m[3]};

        // Only the first material counts; with none, or a null one, the instance is opaque with
        // zero emission.
        const Material* material = r->sharedMaterials().empty() ? nullptr : r->sharedMaterials()[0].get();
        const bool transparent = material && material->transparent;
        const glm::vec4 color = r->shownColor();
        if (transparent && color.a <= 0.0f) continue;  // fully clear: nothing to blend

        MeshInstance instance;
        const glm::mat4 t = glm::transpose(m);
        // The transposed columns are the rows of m; the fourth, (0, 0, 0, 1) for an affine
        // transform, is not stored.
        instance.rows[0] = t[0];
        instance.rows[1] = t[1];
        instance.rows[2] = t[2];
        instance.color = color;
        instance.emission = material ? material->emission : 0.0f;
        if (!transparent) {
            (material && material->onTop ? onTop_ : opaque_)[static_cast<int>(mesh.kind)].push_back(instance);
            continue;
        }
        const float depth = (view * glm::vec4(centre, 1.0f)).z;
        order_.emplace_back(depth, static_cast<std::uint32_t>(pending_.size()));
        pending_.push_back({mesh.kind, instance});
    }

    // Farthest first; equal depths keep their registration order (no stable sort: it would
    // take a buffer every frame).
    std::sort(order_.begin(), order_.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    for (const auto& [depth, index] : order_) {
        const Pending& p = pending_[index];
        // A run ends where the kind changes: kinds A, A, B, A give (A, 0, 2), (B, 2, 1), (A, 3,
        // 1). Joining the two A runs would break the depth order.
        if (runs_.empty() || runs_.back().kind != p.kind)
            runs_.push_back({p.kind, static_cast<int>(transparent_.size()), 0});
        ++runs_.back().count;
        transparent_.push_back(p.instance);
    }
}

int SceneBatcher::instanceCount() const {
    std::size_t n = transparent_.size();
    for (const auto& v : opaque_) n += v.size();
    for (const auto& v : onTop_) n += v.size();
    return static_cast<int>(n);
}

}  // namespace bd
