/*
 * Finds where two placed shapes overlap and along which direction the second has to move to come
 * free. ShapeContact::between picks a test by the pair of kinds and swaps the arguments where only
 * the opposite order has a test, turning the normal round afterwards. Capsules are reduced to a
 * sphere at the point of their segment that matters, so their pairs end in spheres() or
 * sphereBox(). Box pairs look for the axis with the least overlap. Each test returns nullopt when
 * the shapes are apart, and keeps the normal pointing from the first shape to the second.
 */
#include "platform/physics/shape_contact.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

namespace bd {
namespace {

using Kind = WorldShape::Kind;

// Against a squared length this stands for a length of 1e-6.
constexpr float tiny = 1e-12f;
// Taken when two centres coincide and give no direction, so that the normal is still of unit
// length.
const glm::vec3 fallbackNormal{0.0f, 1.0f, 0.0f};

// Not turned at all: most boxes of the game, and every piece of a blast. Their tests skip
// the rotations, which would change nothing.
bool upright(const glm::quat& q) { return q.w == 1.0f && q.x == 0.0f && q.y == 0.0f && q.z == 0.0f; }

glm::vec3 closestOnSegment(const glm::vec3& a, const glm::vec3& b, const glm::vec3& p) {
    const glm::vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // A segment of no length would divide by zero below; either end serves as the answer.
    if (len2 < tiny) return a;
    return a + ab * std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
}

// Closest points between segments p1-q1 and p2-q2 (the classic clamped solution).
void closestBetweenSegments(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2, const glm::vec3& q2,
                            glm::vec3& c1, glm::vec3& c2) {
    const glm::vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    float s = 0.0f, t = 0.0f;
    if (a < tiny && e < tiny) {
        c1 = p1;
        c2 = p2;
        return;
    }
    // The first segment is a point, so s stays 0 and only t has to be found.
    if (a < tiny) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = glm::dot(d1, r);
        if (e < tiny) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = glm::dot(d1, d2);
            const float denom = a * e - b * b;
            // For parallel segments denom is about zero and no single pair is nearest, so s starts
            // at 0 and t follows from it.
            s = denom > tiny ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // s was chosen for the unclamped t. Once t is held at an end of the second segment, s
            // must be found again as the point nearest that end, or the pair would not be the
            // closest.
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
}

std::optional<ShapeContact> spheres(const glm::vec3& ca, float ra, const glm::vec3& cb, float rb) {
    const glm::vec3 d = cb - ca;
    const float reach = ra + rb;
    const float dist2 = glm::dot(d, d);
    // Comparing squares saves the root for shapes that are apart. The strict test lets touching
    // spheres through with depth 0.
    if (dist2 > reach * reach) return std::nullopt;
    const float dist = std::sqrt(dist2);
    ShapeContact c;
    c.normal = dist > 1e-6f ? d / dist : fallbackNormal;
    c.depth = reach - dist;
    // The middle of the overlap: two spheres of radius 1 with centres 1.5 apart have depth 0.5,
    // and the point lies 0.75 from ca.
    c.point = ca + c.normal * (ra - c.depth * 0.5f);
    return c;
}

// Sphere first, box second.
std::optional<ShapeContact> sphereBox(const glm::vec3& center, float radius, const WorldShape& box) {
    const bool straight = upright(box.rotation);
    auto toWorld = [&](const glm::vec3& v) { return straight ? v : box.rotation * v; };
    // For a unit quaternion the conjugate is the inverse, so this brings the centre into the box's
    // own frame, where the box is a plain range of -h to h on each axis.
    const glm::vec3 p = straight ? center - box.center : glm::conjugate(box.rotation) * (center - box.center);
    const glm::vec3& h = box.halfExtents;
    const glm::vec3 q = glm::clamp(p, -h, h);
    ShapeContact c;
    // Clamping changed nothing, so the centre is in the box or on its surface. Taking both here
    // means the division by dist further down never meets a zero.
    if (q == p) {
        // The centre is inside: leave through the nearest face.
        int axis = 0;
        float best = h.x - std::abs(p.x);
        for (int i = 1; i < 3; ++i)
            if (h[i] - std::abs(p[i]) < best) {
                best = h[i] - std::abs(p[i]);
                axis = i;
            }
        glm::vec3 outward{0.0f};
        outward[axis] = p[axis] < 0.0f ? -1.0f : 1.0f;
        // The sphere leaves along outward, so the box, as the second shape, moves the opposite
        // way. With half extents of 1, a centre at x = 0.8 and radius 0.5, the face is 0.2 away
        // and the depth is 0.7.
        c.normal = -toWorld(outward);
        c.depth = radius + best;
        c.point = center;
        return c;
    }
    const glm::vec3 d = p - q;
    const float dist2 = glm::dot(d, d);
    if (dist2 > radius * radius) return std::nullopt;
    const float dist = std::sqrt(dist2);
    // d runs from the box to the sphere; the sign turns it to the promised first to second
    // direction.
    c.normal = -toWorld(d / dist);
    c.depth = radius - dist;
    c.point = box.center + toWorld(q);
    return c;
}

// Swapping the shapes changes only the direction of the normal; depth and point hold for either
// order.
std::optional<ShapeContact> flipped(std::optional<ShapeContact> c) {
    if (c) c->normal = -c->normal;
    return c;
}

// Capsule first, box second. The segment's point nearest the box stands in for the capsule.
std::optional<ShapeContact> capsuleBox(const WorldShape& capsule, const WorldShape& box) {
    const glm::quat toLocal = glm::conjugate(box.rotation);
    const glm::vec3 a = toLocal * (capsule.segmentStart() - box.center);
    const glm::vec3 b = toLocal * (capsule.segmentEnd() - box.center);
    const glm::vec3& h = box.halfExtents;
    const glm::vec3 d = b - a;
    // Does the segment pass through the box? Clip it against the three slabs.
    float t0 = 0.0f, t1 = 1.0f;
    bool through = true;
    for (int i = 0; i < 3 && through; ++i) {
        // A segment parallel to this slab never crosses its planes, and dividing by d[i] would
        // blow up. It is either between them all along or misses the box.
        if (std::abs(d[i]) < 1e-9f) {
            if (a[i] < -h[i] || a[i] > h[i]) through = false;
        } else {
            float lo = (-h[i] - a[i]) / d[i], hi = (h[i] - a[i]) / d[i];
            // A segment running towards the negative side meets the far plane first, so the two
            // crossings are put in order.
            if (lo > hi) std::swap(lo, hi);
            t0 = std::max(t0, lo);
            t1 = std::min(t1, hi);
            if (t0 > t1) through = false;
        }
    }
    glm::vec3 s;
    if (through) {
        // The middle of the stretch inside the box stands for the capsule, as an end of that
        // stretch would lie on the surface or be an end of the segment.
        s = a + d * ((t0 + t1) * 0.5f);
    } else {
        // Alternate between the nearest box point and the nearest segment point; both sets are
        // convex, so this closes in on the nearest pair.
        s = closestOnSegment(a, b, glm::vec3(0.0f));
        for (int i = 0; i < 8; ++i) s = closestOnSegment(a, b, glm::clamp(s, -h, h));
    }
    // sphereBox expects a world position, so the point found in the box's frame is turned back
    // first.
    return sphereBox(box.center + box.rotation * s, capsule.radius, box);
}

// Two boxes neither of which is turned: only the three face axes can part them.
std::optional<ShapeContact> uprightBoxes(const WorldShape& a, const WorldShape& b) {
    const glm::vec3 t = b.center - a.center;
    float bestDepth = INFINITY;
    glm::vec3 bestAxis = fallbackNormal;
    for (int i = 0; i < 3; ++i) {
        // Overlap on this axis: half extents of 1 and 1 with centres 1.5 apart leave 0.5. A
        // negative value is a gap, and one gap is enough to part the boxes.
        const float depth = (a.halfExtents[i] + b.halfExtents[i]) - std::abs(t[i]);
        if (depth < 0.0f) return std::nullopt;
        if (depth < bestDepth) {
            bestDepth = depth;
            glm::vec3 axis{0.0f};
            axis[i] = 1.0f;
            // The axis is pointed from a towards b; with equal centres it stays positive.
            bestAxis = t[i] < 0.0f ? -axis : axis;
        }
    }
    ShapeContact c;
    c.normal = bestAxis;
    c.depth = bestDepth;
    // Each box offers its point nearest the other's centre, and the contact lies halfway between
    // the two.
    const glm::vec3 onB = b.center + glm::clamp(a.center - b.center, -b.halfExtents, b.halfExtents);
    const glm::vec3 onA = a.center + glm::clamp(b.center - a.center, -a.halfExtents, a.halfExtents);
    c.point = (onB + onA) * 0.5f;
    return c;
}

// Separating axis test for turned boxes: the three face axes of each and the nine cross products
// of their edges. A gap on one of these 15 axes means no contact; otherwise the axis with the
// least overlap gives normal and depth.
std::optional<ShapeContact> boxes(const WorldShape& a, const WorldShape& b) {
    if (upright(a.rotation) && upright(b.rotation)) return uprightBoxes(a, b);
    const glm::mat3 ra = glm::mat3_cast(a.rotation), rb = glm::mat3_cast(b.rotation);
    const glm::vec3 t = b.center - a.center;
    float bestDepth = INFINITY;
    glm::vec3 bestAxis = fallbackNormal;
    auto test = [&](glm::vec3 axis, bool edge) {
        const float len2 = glm::dot(axis, axis);
        if (len2 < 1e-8f) return true;  // parallel edges: the face axes decide
        // Depths on different axes can be compared only if the axes have unit length.
        axis /= std::sqrt(len2);
        // The sum of both boxes' half widths as seen along the axis.
        float reach = 0.0f;
        for (int i = 0; i < 3; ++i)
            reach +=
                std::abs(glm::dot(ra[i], axis)) * a.halfExtents[i] + std::abs(glm::dot(rb[i], axis)) * b.halfExtents[i];
        const float along = glm::dot(t, axis);
        const float depth = reach - std::abs(along);
        if (depth < 0.0f) return false;
        // Face axes win ties so that resting boxes get a face normal.
        if (depth + (edge ? 1e-4f : 0.0f) < bestDepth) {
            bestDepth = depth;
            bestAxis = along < 0.0f ? -axis : axis;
        }
        return true;
    };
    for (int i = 0; i < 3; ++i)
        if (!test(ra[i], false) || !test(rb[i], false)) return std::nullopt;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (!test(glm::cross(ra[i], rb[j]), true)) return std::nullopt;
    // Nearest point of a box to p: clamped in the box's own frame, then turned back into the
    // world.
    auto clampInto = [](const WorldShape& box, const glm::vec3& p) {
        const glm::vec3 local = glm::conjugate(box.rotation) * (p - box.center);
        return box.center + box.rotation * glm::clamp(local, -box.halfExtents, box.halfExtents);
    };
    ShapeContact c;
    c.normal = bestAxis;
    c.depth = bestDepth;
    c.point = (clampInto(b, a.center) + clampInto(a, b.center)) * 0.5f;
    return c;
}

}  // namespace

std::optional<ShapeContact> ShapeContact::between(const WorldShape& a, const WorldShape& b) {
    switch (a.kind) {
        case Kind::sphere:
            switch (b.kind) {
                case Kind::sphere: return spheres(a.center, a.radius, b.center, b.radius);
                case Kind::capsule:
                    return spheres(a.center, a.radius, closestOnSegment(b.segmentStart(), b.segmentEnd(), a.center),
                                   b.radius);
                case Kind::box: return sphereBox(a.center, a.radius, b);
            }
            break;
        case Kind::capsule:
            switch (b.kind) {
                // The swapped call lands in the sphere and capsule case above, so the recursion is
                // one level deep.
                case Kind::sphere: return flipped(between(b, a));
                case Kind::capsule: {
                    glm::vec3 ca, cb;
                    closestBetweenSegments(a.segmentStart(), a.segmentEnd(), b.segmentStart(), b.segmentEnd(), ca, cb);
                    return spheres(ca, a.radius, cb, b.radius);
                }
                case Kind::box: return capsuleBox(a, b);
            }
            break;
        case Kind::box:
            if (b.kind == Kind::box) return boxes(a, b);
            // b is a sphere or a capsule here, and both have a direct test with a box as second
            // shape.
            return flipped(between(b, a));
    }
    return std::nullopt;
}

}  // namespace bd
