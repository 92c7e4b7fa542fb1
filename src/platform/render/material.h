#pragma once
// A material: a colour and a second slot for a look (texture name, flags). Materials are
// shared: every renderer that shows the same colour points at the same one.
#include <memory>
#include <string>

#include <glm/vec4.hpp>

namespace bd {

struct Material {
    std::string name;
    glm::vec4 color{1.0f};
    std::string texture;  // empty: plain colour
    bool transparent = false;
    float emission = 0.0f;  // glow, for flames and the TNT light
    bool onTop = false;     // drawn over the rest of the scene, never lost among what flies around it
};

using MaterialRef = std::shared_ptr<const Material>;

inline MaterialRef makeMaterial(std::string name, glm::vec4 color, bool transparent = false) {
    auto m = std::make_shared<Material>();
    m->name = std::move(name);
    m->color = color;
    m->transparent = transparent;
    return m;
}

}  // namespace bd
