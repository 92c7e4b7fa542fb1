/*
 * Builds the geometry of each listed mesh kind and checks its triangles, extents, normals and
 * winding. One parameterised test runs over a table of cases giving each kind's expected reach and
 * whether it is flat; a separate test pins down which way the wedge narrows.
 */
#include "platform/render/mesh_geometry.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include <glm/geometric.hpp>

namespace {

struct KindCase {
    std::string name;
    bd::MeshKind kind;
    bool flat;        // no inside: faces come in back-to-back pairs
    glm::vec3 reach;  // how far the unit shape reaches on each axis
};
// GoogleTest finds this by argument-dependent lookup and prints the name where it would otherwise
// dump the case's bytes.
void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

class MeshGeometryKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(MeshGeometryKinds, FillsTheUnitBoxAndFacesOutward) {
    const bd::MeshGeometry g = bd::MeshGeometry::build(GetParam().kind);
    ASSERT_FALSE(g.indices.empty());
    ASSERT_EQ(g.indices.size() % 3, 0u);
    // Both start far beyond the unit shape, so the first vertex replaces them.
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const bd::MeshVertex& v : g.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
        EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
    }
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(hi[axis], GetParam().reach[axis], 1e-4f) << "axis " << axis;
        EXPECT_NEAR(lo[axis], -GetParam().reach[axis], 1e-4f) << "axis " << axis;
    }
    for (std::size_t i = 0; i < g.indices.size(); i += 3) {
        ASSERT_LT(g.indices[i + 2], g.vertices.size());
        const bd::MeshVertex& a = g.vertices[g.indices[i]];
        const bd::MeshVertex& b = g.vertices[g.indices[i + 1]];
        const bd::MeshVertex& c = g.vertices[g.indices[i + 2]];
        // The cross product of two edges points to the side from which the corners run
        // counter-clockwise, and its length is twice the triangle's area, so zero means a
        // collapsed triangle.
        const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        ASSERT_GT(glm::length(face), 0.0f) << "degenerate triangle " << i / 3;
        // Wound the way its normals point, and for the solids away from the middle.
        EXPECT_GT(glm::dot(face, a.normal + b.normal + c.normal), 0.0f) << "triangle " << i / 3;
        // The corner sum is three times the triangle's centre, which points outward from a solid
        // around the origin. A flat shape lies in a plane through the origin, so this product
        // would be zero there.
        if (!GetParam().flat) {
            EXPECT_GT(glm::dot(face, a.position + b.position + c.position), 0.0f) << "triangle " << i / 3;
        }
    }
}

// The closing lambda makes the case name part of the test name, so names must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, MeshGeometryKinds,
                         ::testing::Values(KindCase{"box", bd::MeshKind::box, false, glm::vec3(0.5f)},
                                           KindCase{"wedge", bd::MeshKind::wedge, false, glm::vec3(0.5f)},
                                           KindCase{"sphere", bd::MeshKind::sphere, false, glm::vec3(0.5f)},
                                           KindCase{"cylinder", bd::MeshKind::cylinder, false, glm::vec3(0.5f)},
                                           KindCase{"capsule", bd::MeshKind::capsule, false, glm::vec3(0.5f)},
                                           KindCase{"disc", bd::MeshKind::disc, true, {0.5f, 0.0f, 0.5f}},
                                           KindCase{"quad", bd::MeshKind::quad, true, {0.5f, 0.5f, 0.0f}}),
                         [](const ::testing::TestParamInfo<KindCase>& c) { return c.param.name; });

TEST(MeshGeometry, TheWedgeNarrowsToAnEdgeAtMinusX) {
    const bd::MeshGeometry g = bd::MeshGeometry::build(bd::MeshKind::wedge);
    // The unit box test wants z to reach 0.5 both ways, so that breadth can only lie where x is
    // not negative.
    for (const bd::MeshVertex& v : g.vertices)
        if (v.position.x < 0.0f) {
            EXPECT_EQ(v.position.z, 0.0f);
        }
}

}  // namespace
