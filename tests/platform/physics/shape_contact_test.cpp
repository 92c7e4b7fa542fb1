/*
 * Checks the geometry beneath collision and ray queries on bare shapes, without a world or
 * objects. Tables of named cases pair spheres, boxes and capsules and state whether they overlap,
 * which way the contact normal points and how deep they go; nearly all the contact checks run in
 * both orders, since swapping the shapes may only flip the normal. One test holds the quick path
 * for unturned boxes to the general one. The last casts rays at each kind of shape.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "platform/physics/shape_contact.h"
#include "platform/physics/shape_ray_hit.h"

namespace bd {
namespace {

// The scalar part comes first, so this is exactly the identity; a box given it counts as unturned.
const glm::quat none{1.0f, 0.0f, 0.0f, 0.0f};
// The axis must have unit length, or the result is not a pure rotation.
glm::quat turn(float degrees, const glm::vec3& axis) { return glm::angleAxis(glm::radians(degrees), axis); }
const glm::vec3 xAxis{1.0f, 0.0f, 0.0f}, yAxis{0.0f, 1.0f, 0.0f}, zAxis{0.0f, 0.0f, 1.0f};

// The shape takes half extents, so 0.5 makes sides of length 1.
WorldShape unitBox(const glm::vec3& at, const glm::quat& rotation = none) {
    return WorldShape::box(at, rotation, glm::vec3(0.5f));
}

TEST(ShapeContact, OverlapOfEveryPairOfShapes) {
    struct Case {
        const char* name;
        WorldShape a, b;
        bool overlap;
    };
    const float r2 = std::sqrt(2.0f);
    // Most cases come in pairs just either side of a limit. The edge of a box turned 45 degrees
    // reaches 0.707, so a sphere of radius 0.05 touches it from 0.75 but not from 0.8. A sphere at
    // (0.6, 0.6, 0.6) is 0.173 from the box corner: radius 0.18 reaches it, 0.17 does not. A
    // straight and a turned box meet at 0.5 + 0.707 = 1.207, between 1.15 and 1.25. Exact touching
    // counts as overlap, as two unit spheres 2 apart show.
    const Case cases[] = {
        {"spheres apart", WorldShape::sphere({0, 0, 0}, 1), WorldShape::sphere({2.1f, 0, 0}, 1), false},
        {"spheres touching", WorldShape::sphere({0, 0, 0}, 1), WorldShape::sphere({2, 0, 0}, 1), true},
        {"spheres overlapping", WorldShape::sphere({0, 0, 0}, 1), WorldShape::sphere({1.5f, 0, 0}, 1), true},
        // A box turned 45 degrees reaches further along x with its edge than its face would.
        {"sphere at a turned box's edge", WorldShape::sphere({0.75f, 0, 0}, 0.05f), unitBox({0, 0, 0}, turn(45, zAxis)),
         true},
        {"sphere past a turned box's edge", WorldShape::sphere({0.8f, 0, 0}, 0.05f),
         unitBox({0, 0, 0}, turn(45, zAxis)), false},
        {"sphere near a box corner", WorldShape::sphere({0.6f, 0.6f, 0.6f}, 0.18f), unitBox({0, 0, 0}), true},
        {"sphere off a box corner", WorldShape::sphere({0.6f, 0.6f, 0.6f}, 0.17f), unitBox({0, 0, 0}), false},
        {"sphere centre inside a box", WorldShape::sphere({0.1f, 0, 0}, 0.01f), unitBox({0, 0, 0}), true},
        {"capsule across a box", WorldShape::capsule({0, 0, 0}, xAxis, 3, 0.1f), unitBox({0, 0, 0}), true},
        {"capsule lying over a box", WorldShape::capsule({0, 0.65f, 0}, xAxis, 3, 0.1f), unitBox({0, 0, 0}), false},
        {"capsule cap on a box", WorldShape::capsule({0, 1.55f, 0}, yAxis, 1, 0.1f), unitBox({0, 0, 0}), true},
        {"capsule beside a box corner", WorldShape::capsule({0.6f, 0.6f, 0}, zAxis, 2, 0.1f), unitBox({0, 0, 0}),
         false},
        {"capsule grazing a box edge", WorldShape::capsule({0.55f, 0.55f, 0}, zAxis, 2, 0.1f), unitBox({0, 0, 0}),
         true},
        {"crossed capsules apart", WorldShape::capsule({0, 0, 0}, xAxis, 2, 0.2f),
         WorldShape::capsule({0, 0, 0.5f}, yAxis, 2, 0.2f), false},
        {"crossed capsules touching", WorldShape::capsule({0, 0, 0}, xAxis, 2, 0.3f),
         WorldShape::capsule({0, 0, 0.5f}, yAxis, 2, 0.3f), true},
        {"capsule end on a sphere", WorldShape::capsule({0, 0, 0}, xAxis, 1, 0.5f), WorldShape::sphere({2.4f, 0, 0}, 1),
         true},
        {"boxes side by side", unitBox({0, 0, 0}), unitBox({1.01f, 0, 0}), false},
        {"boxes overlapping", unitBox({0, 0, 0}), unitBox({0.9f, 0.3f, 0}), true},
        {"turned box's edge into a box", unitBox({0, 0, 0}), unitBox({1.15f, 0, 0}, turn(45, zAxis)), true},
        {"turned box's edge short of a box", unitBox({0, 0, 0}), unitBox({1.25f, 0, 0}, turn(45, zAxis)), false},
        // Two ridges crossing one above the other: only the axis across both edges parts them.
        {"ridges apart", unitBox({0, 0, 0}, turn(45, xAxis)), unitBox({0, r2 / 2 + r2 / 2 + 0.05f, 0}, turn(45, zAxis)),
         false},
        {"ridges crossing", unitBox({0, 0, 0}, turn(45, xAxis)), unitBox({0, r2 - 0.05f, 0}, turn(45, zAxis)), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShapeContact::between(c.a, c.b).has_value(), c.overlap) << c.name;
        // Each order of kinds may take its own path through the code, so the answer is asked for
        // both ways.
        EXPECT_EQ(ShapeContact::between(c.b, c.a).has_value(), c.overlap) << c.name << ", reversed";
    }
}

TEST(ShapeContact, NormalPointsFromTheFirstShapeToTheSecondWithTheDepthToPartThem) {
    struct Case {
        const char* name;
        WorldShape a, b;
        glm::vec3 normal;
        float depth;
    };
    // Depth is the shortest way out. The sphere centred at x 0.4 is 0.1 from the +x face and must
    // also clear its radius of 0.2, hence 0.3; it leaves towards +x, so the normal to the box
    // points to -x. The stacked boxes overlap by 0.8 along x but only 0.1 along y, so y wins.
    const Case cases[] = {
        {"spheres", WorldShape::sphere({0, 0, 0}, 1), WorldShape::sphere({0, 1.5f, 0}, 1), yAxis, 0.5f},
        {"sphere resting on a box", WorldShape::sphere({0, 0.9f, 0}, 0.5f), unitBox({0, 0, 0}), -yAxis, 0.1f},
        {"sphere centre inside, near the +x face", WorldShape::sphere({0.4f, 0, 0}, 0.2f), unitBox({0, 0, 0}), -xAxis,
         0.3f},
        {"box on box", unitBox({0, 0, 0}), unitBox({0.2f, 0.9f, 0}), yAxis, 0.1f},
        {"capsule in a box's side", WorldShape::capsule({0.6f, 0, 0}, zAxis, 1, 0.2f), unitBox({0, 0, 0}), -xAxis,
         0.1f},
    };
    for (const Case& c : cases) {
        const auto contact = ShapeContact::between(c.a, c.b);
        ASSERT_TRUE(contact) << c.name;
        EXPECT_NEAR(glm::length(contact->normal - c.normal), 0.0f, 1e-4f) << c.name;
        EXPECT_NEAR(contact->depth, c.depth, 1e-4f) << c.name;
        const auto reversed = ShapeContact::between(c.b, c.a);
        ASSERT_TRUE(reversed) << c.name;
        // Opposite normals add up to zero.
        EXPECT_NEAR(glm::length(reversed->normal + c.normal), 0.0f, 1e-4f) << c.name << ", reversed";
    }
}

// Boxes that are not turned take a shorter way; a full turn (not exactly no rotation) sends the
// same boxes the long way, and both must agree on everything.
TEST(ShapeContact, UnturnedBoxesAgreeWithTheGeneralTest) {
    // Half of 360 degrees has cosine -1, so the quaternion is about (-1, 0, 0, 0): the same
    // orientation as no rotation, but not equal to it.
    const glm::quat fullTurn = turn(360, glm::normalize(glm::vec3(1, 2, 3)));
    // Works on a copy and changes only boxes, so the shapes in the table stay unturned for the
    // quick path.
    auto turned = [&](WorldShape s) {
        if (s.kind == WorldShape::Kind::box) s.rotation = fullTurn;
        return s;
    };
    struct Case {
        const char* name;
        WorldShape a, b;
    };
    // Each overlapping pair of boxes has a single shallowest axis, so both paths have one normal
    // to agree on. For the first pair the overlaps are 0.1, 0.7 and 0.9, which makes it x; the
    // piece sinks 0.125 into the slab, which makes it y.
    const Case cases[] = {
        {"boxes overlapping along x", unitBox({0, 0, 0}), unitBox({0.9f, 0.3f, 0.1f})},
        {"small box under a box", unitBox({0, 0, 0}), WorldShape::box({-0.2f, -0.95f, 0.4f}, none, {0.3f, 0.5f, 0.2f})},
        {"boxes apart along z", unitBox({0, 0, 0}), unitBox({0.1f, 0.1f, 1.2f})},
        {"box inside a box", unitBox({0, 0, 0}), WorldShape::box({0.05f, 0, 0}, none, glm::vec3(0.1f))},
        {"piece on a slab", WorldShape::box({0, -0.25f, 0}, none, {2, 0.25f, 2}),
         WorldShape::box({1, 0.1f, -1.5f}, none, glm::vec3(0.225f))},
        {"sphere at a box corner", WorldShape::sphere({0.6f, 0.6f, 0.6f}, 0.18f), unitBox({0, 0, 0})},
        {"sphere on a box", WorldShape::sphere({0, 0.9f, 0}, 0.5f), unitBox({0, 0, 0})},
        {"sphere centre inside a box", WorldShape::sphere({0.4f, 0.1f, 0}, 0.2f), unitBox({0, 0, 0})},
        {"sphere beside a box", WorldShape::sphere({2, 0, 0}, 0.5f), unitBox({0, 0, 0})},
    };
    for (const Case& c : cases) {
        for (bool reversed : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (reversed ? ", reversed" : ""));
            const WorldShape& a = reversed ? c.b : c.a;
            const WorldShape& b = reversed ? c.a : c.b;
            const auto fast = ShapeContact::between(a, b);
            const auto general = ShapeContact::between(turned(a), turned(b));
            ASSERT_EQ(fast.has_value(), general.has_value());
            // Shapes that are apart have no normal, depth or point to compare.
            if (!fast) continue;
            EXPECT_NEAR(glm::length(fast->normal - general->normal), 0.0f, 1e-4f);
            EXPECT_NEAR(fast->depth, general->depth, 1e-4f);
            EXPECT_NEAR(glm::length(fast->point - general->point), 0.0f, 1e-4f);
        }
    }
}

TEST(ShapeRayHit, FirstHitOfARayOnEachShape) {
    struct Case {
        const char* name;
        WorldShape shape;
        glm::vec3 origin, direction;
        float maxDistance;
        bool hits;
        float distance;
        glm::vec3 normal;
    };
    const glm::vec3 down = -yAxis;
    // Distances run from the origin of the ray to the surface. At x 0.1 the face of the turned box
    // lies at y 0.707 - 0.1 = 0.607, so a ray from y 5 travels about 4.393. The capsule's half
    // segment of 2 plus its radius of 0.5 ends at 2.5, so a ray at x 2.6 passes it, and one
    // straight down onto the cap travels 2.5. Rows that miss carry a zero distance and an empty
    // normal, which are never compared.
    const Case cases[] = {
        {"down onto a box", unitBox({0, 0, 0}), {0.2f, 5, 0}, down, 10, true, 4.5f, yAxis},
        {"too short", unitBox({0, 0, 0}), {0.2f, 5, 0}, down, 4, false, 0, {}},
        {"beside a box", unitBox({0, 0, 0}), {0.6f, 5, 0}, down, 10, false, 0, {}},
        // Just right of the top edge of a box turned 45 degrees: its upper right face.
        {"onto a turned box's face",
         unitBox({0, 0, 0}, turn(45, zAxis)),
         {0.1f, 5, 0},
         down,
         10,
         true,
         5 - (std::sqrt(0.5f) - 0.1f),
         glm::normalize(glm::vec3(1, 1, 0))},
        {"from inside a box", unitBox({0, 0, 0}), {0, 0, 0}, down, 10, true, 0, yAxis},
        {"onto a sphere", WorldShape::sphere({0, 0, 0}, 1), {0, 5, 0}, down, 10, true, 4, yAxis},
        {"away from a sphere", WorldShape::sphere({0, 0, 0}, 1), {0, 5, 0}, yAxis, 10, false, 0, {}},
        {"onto a capsule's side",
         WorldShape::capsule({0, 0, 0}, xAxis, 2, 0.5f),
         {1, 5, 0},
         down,
         10,
         true,
         4.5f,
         yAxis},
        {"onto a capsule's cap",
         WorldShape::capsule({0, 0, 0}, yAxis, 2, 0.5f),
         {0, 5, 0},
         down,
         10,
         true,
         2.5f,
         yAxis},
        {"past a capsule's end", WorldShape::capsule({0, 0, 0}, xAxis, 2, 0.5f), {2.6f, 5, 0}, down, 10, false, 0, {}},
    };
    for (const Case& c : cases) {
        const auto hit = ShapeRayHit::cast(c.shape, c.origin, c.direction, c.maxDistance);
        ASSERT_EQ(hit.has_value(), c.hits) << c.name;
        if (!hit) continue;
        EXPECT_NEAR(hit->distance, c.distance, 1e-4f) << c.name;
        // A ray that starts inside a shape hits at distance 0, where no surface was crossed to
        // give a normal, so the normal is left unchecked.
        if (c.distance > 0) {
            EXPECT_NEAR(glm::length(hit->normal - c.normal), 0.0f, 1e-4f) << c.name;
        }
    }
}

}  // namespace
}  // namespace bd
