#pragma once
// A per-renderer override of the colour property: the material stays shared, the colour
// lives with the renderer.
#include <optional>

#include <glm/vec4.hpp>

namespace bd {

struct MaterialOverride {
    std::optional<glm::vec4> color;

    void setColor(const glm::vec4& c) { color = c; }
    glm::vec4 getColor(const glm::vec4& fallback) const { return color.value_or(fallback); }
    bool empty() const { return !color.has_value(); }
    void clear() { color.reset(); }
};

}  // namespace bd
