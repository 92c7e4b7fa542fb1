#include "platform/render/mesh_geometry.h"

#include <cmath>

#include <glm/geometric.hpp>

namespace bd {
namespace {

constexpr float pi = 3.14159265358979f;
constexpr int roundSegments = 32;

}  // namespace

MeshGeometry MeshGeometry::build(MeshKind kind) {
    MeshGeometry g;
    switch (kind) {
        case MeshKind::box: g.addBox(); break;
        case MeshKind::wedge: g.addWedge(); break;
        case MeshKind::sphere: g.addSphere(roundSegments, roundSegments / 2); break;
        case MeshKind::cylinder: g.addCylinder(roundSegments); break;
        case MeshKind::disc: g.addDisc(roundSegments); break;
        case MeshKind::quad:
            // Seen from both sides: it faces -z and +z.
            g.addQuad({-0.5f, -0.5f, 0.0f}, {-0.5f, 0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, {0.5f, -0.5f, 0.0f});
            g.addQuad({0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, {-0.5f, 0.5f, 0.0f}, {-0.5f, -0.5f, 0.0f});
            break;
        case MeshKind::capsule: g.addCapsule(roundSegments, roundSegments / 4); break;
    }
    return g;
}

// A flat four-sided face a b c d, its own vertices so that its edges stay sharp.
void MeshGeometry::addQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d) {
    const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
    const auto first = static_cast<std::uint16_t>(vertices.size());
    for (const glm::vec3& p : {a, b, c, d}) vertices.push_back({p, n});
    for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(static_cast<std::uint16_t>(first + i));
}

void MeshGeometry::addBox() {
    const float h = 0.5f;
    addQuad({h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h});      // +x
    addQuad({-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h});  // -x
    addQuad({-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h});      // +y
    addQuad({-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h});  // -y
    addQuad({h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h});      // +z
    addQuad({-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h});  // -z
}

// A slice of a disc seen from above: its point at -x, its wide end at +x spanning z.
void MeshGeometry::addWedge() {
    const float h = 0.5f;
    const glm::vec3 tipLow{-h, -h, 0.0f}, tipHigh{-h, h, 0.0f};
    const glm::vec3 leftLow{h, -h, -h}, leftHigh{h, h, -h}, rightLow{h, -h, h}, rightHigh{h, h, h};
    addQuad(leftLow, leftHigh, rightHigh, rightLow);  // wide end (+x)
    addQuad(rightLow, rightHigh, tipHigh, tipLow);    // +z side
    addQuad(tipLow, tipHigh, leftHigh, leftLow);      // -z side
    const auto triangle = [this](const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
        const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
        const auto first = static_cast<std::uint16_t>(vertices.size());
        for (const glm::vec3& p : {a, b, c}) vertices.push_back({p, n});
        for (int i : {0, 1, 2}) indices.push_back(static_cast<std::uint16_t>(first + i));
    };
    triangle(tipHigh, rightHigh, leftHigh);  // top
    triangle(tipLow, leftLow, rightLow);     // bottom
}

void MeshGeometry::addSphere(int segments, int rings) {
    const auto first = static_cast<std::uint16_t>(vertices.size());
    for (int r = 0; r <= rings; ++r) {
        const float polar = pi * float(r) / float(rings);  // 0 at the top
        for (int s = 0; s <= segments; ++s) {
            const float around = 2.0f * pi * float(s) / float(segments);
            const glm::vec3 n{std::sin(polar) * std::cos(around), std::cos(polar), std::sin(polar) * std::sin(around)};
            vertices.push_back({n * 0.5f, n});
        }
    }
    addPoleToPoleIndices(first, segments, rings);
}

void MeshGeometry::addCylinder(int segments) {
    const auto side = static_cast<std::uint16_t>(vertices.size());
    for (int s = 0; s <= segments; ++s) {
        const float around = 2.0f * pi * float(s) / float(segments);
        const glm::vec3 n{std::cos(around), 0.0f, std::sin(around)};
        vertices.push_back({n * 0.5f + glm::vec3(0, -0.5f, 0), n});
        vertices.push_back({n * 0.5f + glm::vec3(0, 0.5f, 0), n});
    }
    for (int s = 0; s < segments; ++s) {
        const int low = side + 2 * s, high = low + 1, nextLow = low + 2, nextHigh = low + 3;
        for (int i : {low, high, nextLow, nextLow, high, nextHigh}) indices.push_back(static_cast<std::uint16_t>(i));
    }
    for (float y : {0.5f, -0.5f}) {
        const glm::vec3 n{0.0f, y > 0 ? 1.0f : -1.0f, 0.0f};
        const auto centre = static_cast<std::uint16_t>(vertices.size());
        vertices.push_back({{0.0f, y, 0.0f}, n});
        for (int s = 0; s <= segments; ++s) {
            const float around = 2.0f * pi * float(s) / float(segments);
            vertices.push_back({{0.5f * std::cos(around), y, 0.5f * std::sin(around)}, n});
        }
        for (int s = 0; s < segments; ++s) {
            const int a = centre + 1 + s, b = a + 1;
            if (y > 0)
                for (int i : {int(centre), b, a}) indices.push_back(static_cast<std::uint16_t>(i));
            else
                for (int i : {int(centre), a, b}) indices.push_back(static_cast<std::uint16_t>(i));
        }
    }
}

// A flat round face at y = 0, seen from above and from below.
void MeshGeometry::addDisc(int segments) {
    for (float up : {1.0f, -1.0f}) {
        const glm::vec3 n{0.0f, up, 0.0f};
        const auto centre = static_cast<std::uint16_t>(vertices.size());
        vertices.push_back({{0.0f, 0.0f, 0.0f}, n});
        for (int s = 0; s <= segments; ++s) {
            const float around = 2.0f * pi * float(s) / float(segments);
            vertices.push_back({{0.5f * std::cos(around), 0.0f, 0.5f * std::sin(around)}, n});
        }
        for (int s = 0; s < segments; ++s) {
            const int a = centre + 1 + s, b = a + 1;
            if (up > 0)
                for (int i : {int(centre), b, a}) indices.push_back(static_cast<std::uint16_t>(i));
            else
                for (int i : {int(centre), a, b}) indices.push_back(static_cast<std::uint16_t>(i));
        }
    }
}

// Upright along y: a tube over the middle half, a half-sphere squashed to a quarter of the
// height at each end (a mesh size of 1 x 2 x 1 makes it round).
void MeshGeometry::addCapsule(int segments, int ringsPerCap) {
    const auto first = static_cast<std::uint16_t>(vertices.size());
    const int rings = 2 * ringsPerCap + 1;  // one extra ring: the tube between the caps
    for (int r = 0; r <= rings; ++r) {
        const bool upper = r <= ringsPerCap;
        const int capRing = upper ? r : r - 1;
        const float polar = pi * 0.5f * float(capRing) / float(ringsPerCap);  // 0 at the top, pi at the bottom
        const float offset = upper ? 0.25f : -0.25f;
        for (int s = 0; s <= segments; ++s) {
            const float around = 2.0f * pi * float(s) / float(segments);
            const glm::vec3 dir{std::sin(polar) * std::cos(around), std::cos(polar),
                                std::sin(polar) * std::sin(around)};
            const glm::vec3 p{dir.x * 0.5f, dir.y * 0.25f + offset, dir.z * 0.5f};
            // The normal of a squashed sphere: the direction scaled by the inverse squash.
            vertices.push_back({p, glm::normalize(glm::vec3(dir.x * 0.25f, dir.y * 0.5f, dir.z * 0.25f))});
        }
    }
    addPoleToPoleIndices(first, segments, rings);
}

void MeshGeometry::addPoleToPoleIndices(std::uint16_t first, int segments, int rings) {
    const int row = segments + 1;
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const int a = first + r * row + s, b = a + 1, c = a + row, d = c + 1;
            // Seen from outside, going round with the angle and down with the rings; the rings
            // at the poles are single points, so their quads are single triangles.
            if (r > 0)
                for (int i : {a, b, c}) indices.push_back(static_cast<std::uint16_t>(i));
            if (r < rings - 1)
                for (int i : {b, d, c}) indices.push_back(static_cast<std::uint16_t>(i));
        }
}

}  // namespace bd
