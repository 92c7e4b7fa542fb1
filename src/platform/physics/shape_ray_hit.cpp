/*
 * Casts a ray against a sphere, capsule or box and reports the first point met. ShapeRayHit::cast
 * picks the test by kind and applies maxDistance to the result, so the tests themselves treat the
 * ray as endless. A start inside the shape gives distance 0, the origin as point and the reversed
 * direction as normal. The sphere and capsule tests leave out the division by the direction's
 * squared length, which is why the direction has to be a unit vector.
 */
#include "platform/physics/shape_ray_hit.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

namespace bd {
namespace {

// Nearest t >= 0 where origin + t * direction lies on the sphere; negative when it never does.
float sphereEntry(const glm::vec3& center, float radius, const glm::vec3& origin, const glm::vec3& direction) {
    const glm::vec3 oc = origin - center;
    const float b = glm::dot(oc, direction);
    const float c = glm::dot(oc, oc) - radius * radius;
    // The origin is in the sphere or on it. Past this line the origin is outside, so both
    // crossings lie on the same side of it.
    if (c <= 0.0f) return 0.0f;
    const float disc = b * b - c;
    // With b above zero the ray heads away from the centre; with disc below zero its line passes
    // the sphere by.
    if (b > 0.0f || disc < 0.0f) return -1.0f;
    // The smaller root is the entry. A centre 5 ahead with radius 1 gives b = -5, c = 24 and disc
    // = 1, so t = 4.
    return -b - std::sqrt(disc);
}

std::optional<ShapeRayHit> castSphere(const WorldShape& s, const glm::vec3& origin, const glm::vec3& direction) {
    const float t = sphereEntry(s.center, s.radius, origin, direction);
    if (t < 0.0f) return std::nullopt;
    ShapeRayHit hit;
    hit.distance = t;
    hit.point = origin + direction * t;
    const glm::vec3 out = hit.point - s.center;
    // At t = 0 the start may be deep inside, where the direction from the centre says nothing
    // about a surface crossed.
    hit.normal = t > 0.0f && glm::dot(out, out) > 1e-12f ? glm::normalize(out) : -direction;
    return hit;
}

std::optional<ShapeRayHit> castCapsule(const WorldShape& s, const glm::vec3& origin, const glm::vec3& direction) {
    const glm::vec3 a = s.segmentStart(), b = s.segmentEnd();
    auto nearestOnAxis = [&](const glm::vec3& p) {
        const glm::vec3 ab = b - a;
        const float len2 = glm::dot(ab, ab);
        return len2 < 1e-12f ? a : a + ab * std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
    };
    {
        const glm::vec3 off = origin - nearestOnAxis(origin);
        // Settling inside starts first means the end spheres and the side below only have to find
        // entries from outside.
        if (glm::dot(off, off) <= s.radius * s.radius) return ShapeRayHit{0.0f, origin, -direction};
    }
    float best = -1.0f;
    // Keeps the smallest distance that is not negative; the -1 returned for a miss drops out here.
    auto consider = [&](float t) {
        if (t >= 0.0f && (best < 0.0f || t < best)) best = t;
    };
    consider(sphereEntry(a, s.radius, origin, direction));
    consider(sphereEntry(b, s.radius, origin, direction));
    // The side: distance to the axis line equals the radius, between the two ends.
    if (s.halfSegment > 0.0f) {
        const glm::vec3 w = origin - a;
        // With the parts along the axis removed, the endless cylinder becomes a circle, and the
        // ray meets it where a quadratic in t is zero.
        const glm::vec3 dPerp = direction - s.axis * glm::dot(direction, s.axis);
        const glm::vec3 wPerp = w - s.axis * glm::dot(w, s.axis);
        const float qa = glm::dot(dPerp, dPerp);
        // A ray parallel to the axis can enter only through an end sphere, and qa would be a zero
        // divisor.
        if (qa > 1e-12f) {
            const float qb = glm::dot(dPerp, wPerp);
            const float qc = glm::dot(wPerp, wPerp) - s.radius * s.radius;
            const float disc = qb * qb - qa * qc;
            if (disc >= 0.0f) {
                const float t = (-qb - std::sqrt(disc)) / qa;
                const float along = glm::dot(w + direction * t, s.axis);
                // The cylinder has no ends of its own, so a crossing counts only between the two
                // segment ends. Beyond them the end spheres decide.
                if (along >= 0.0f && along <= 2.0f * s.halfSegment) consider(t);
            }
        }
    }
    if (best < 0.0f) return std::nullopt;
    ShapeRayHit hit;
    hit.distance = best;
    hit.point = origin + direction * best;
    const glm::vec3 out = hit.point - nearestOnAxis(hit.point);
    hit.normal = glm::dot(out, out) > 1e-12f ? glm::normalize(out) : -direction;
    return hit;
}

std::optional<ShapeRayHit> castBox(const WorldShape& s, const glm::vec3& origin, const glm::vec3& direction) {
    const glm::quat toLocal = glm::conjugate(s.rotation);
    const glm::vec3 o = toLocal * (origin - s.center);
    const glm::vec3 d = toLocal * direction;
    const glm::vec3& h = s.halfExtents;
    // The ray is in the box from the last slab it enters to the first it leaves; tNear and tFar
    // close in on that stretch axis by axis.
    float tNear = -INFINITY, tFar = INFINITY;
    int nearAxis = -1;
    float nearSign = 0.0f;
    for (int i = 0; i < 3; ++i) {
        // Parallel to this slab: a start outside it can never get in, and a start inside is not
        // limited by it.
        if (std::abs(d[i]) < 1e-12f) {
            if (o[i] < -h[i] || o[i] > h[i]) return std::nullopt;
            continue;
        }
        float lo = (-h[i] - o[i]) / d[i], hi = (h[i] - o[i]) / d[i];
        // The nearer plane is the one at -h, with normal -1, unless the ray runs the negative way
        // and meets the +h plane first.
        float sign = -1.0f;
        if (lo > hi) {
            std::swap(lo, hi);
            sign = 1.0f;
        }
        if (lo > tNear) {
            tNear = lo;
            nearAxis = i;
            nearSign = sign;
        }
        tFar = std::min(tFar, hi);
        if (tNear > tFar) return std::nullopt;
    }
    // The whole stretch lies behind the origin.
    if (tFar < 0.0f) return std::nullopt;
    ShapeRayHit hit;
    // The entry is at or behind the origin while the exit is not, so the ray starts in the box.
    if (tNear <= 0.0f || nearAxis < 0) {
        hit.distance = 0.0f;
        hit.point = origin;
        hit.normal = -direction;
        return hit;
    }
    glm::vec3 n{0.0f};
    n[nearAxis] = nearSign;
    hit.distance = tNear;
    hit.point = origin + direction * tNear;
    hit.normal = s.rotation * n;
    return hit;
}

}  // namespace

std::optional<ShapeRayHit> ShapeRayHit::cast(const WorldShape& shape, const glm::vec3& origin,
                                             const glm::vec3& direction, float maxDistance) {
    std::optional<ShapeRayHit> hit;
    switch (shape.kind) {
        case WorldShape::Kind::sphere: hit = castSphere(shape, origin, direction); break;
        case WorldShape::Kind::capsule: hit = castCapsule(shape, origin, direction); break;
        case WorldShape::Kind::box: hit = castBox(shape, origin, direction); break;
    }
    // A hit at exactly maxDistance still counts.
    if (hit && hit->distance > maxDistance) return std::nullopt;
    return hit;
}

}  // namespace bd
