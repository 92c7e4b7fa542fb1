#pragma once
// The unit geometry of each mesh kind, centred on the origin and spanning -0.5..0.5 on every
// axis, so that a renderer's mesh size and centre place it with one scale and one offset.
// Triangles wind so that (b - a) x (c - a) points out of the surface.
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/render/mesh.h"

namespace bd {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
};

class MeshGeometry {
public:
    static MeshGeometry build(MeshKind kind);

    std::vector<MeshVertex> vertices;
    std::vector<std::uint16_t> indices;

private:
    void addQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d);
    void addBox();
    void addWedge();
    void addSphere(int segments, int rings);
    void addCylinder(int segments);
    void addDisc(int segments);
    void addCapsule(int segments, int ringsPerCap);
    // Triangles of a grid of rings from the top pole to the bottom one, each ring segments + 1
    // vertices from `first` on.
    void addPoleToPoleIndices(std::uint16_t first, int segments, int rings);
};

}  // namespace bd
