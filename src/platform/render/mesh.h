#pragma once
// Meshes are built in code from a kind and a size; the renderer makes their geometry.
#include <glm/vec3.hpp>

namespace bd {

enum class MeshKind { box, wedge, sphere, cylinder, disc, quad, capsule };

struct Mesh {
    MeshKind kind = MeshKind::box;
    glm::vec3 size{1.0f};  // extent along x, y, z, centred on the origin
    glm::vec3 center{0.0f};

    glm::vec3 boundsMin() const { return center - size * 0.5f; }
    glm::vec3 boundsMax() const { return center + size * 0.5f; }
    bool operator==(const Mesh&) const = default;
};

}  // namespace bd
