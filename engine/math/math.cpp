/*
 * Builds, converts and interpolates rotations and vectors with GLM, turning degrees into radians
 * only around the GLM calls. Euler and ToEuler depend on the same product order, Y * X * Z, and
 * must change together. Zero-length axes and directions give the identity rotation instead of a
 * division by zero.
 */
#include "engine/math/math.h"

#include <glm/gtx/euler_angles.hpp>

#include <algorithm>
#include <cmath>

namespace engine::math {

Quat AngleAxis(float degrees, Vec3 axis) {
    float len = glm::length(axis);
    if (len < 1e-12f) {
        return Identity();
    }
    return glm::angleAxis(glm::radians(degrees), axis / len);
}

Quat Euler(Vec3 degrees) {
    Quat qx = AngleAxis(degrees.x, kRight);
    Quat qy = AngleAxis(degrees.y, kUp);
    Quat qz = AngleAxis(degrees.z, kForward);
    return qy * qx * qz;
}

namespace {
float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) {
        d += 360.0f;
    }
    // fmod keeps the sign, so -90 becomes 270 above. A tiny negative such as -0.000001 rounds to
    // exactly 360 when 360 is added, and this brings it to 0.
    if (d >= 360.0f) {
        d -= 360.0f;
    }
    return d;
}
} // namespace

Vec3 ToEuler(Quat rotation) {
    // R = Ry * Rx * Rz; glm extracts the three angles of that product.
    glm::mat4 m = glm::mat4_cast(glm::normalize(rotation));
    float y = 0.0f;
    float x = 0.0f;
    float z = 0.0f;
    glm::extractEulerAngleYXZ(m, y, x, z);
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

Quat LookRotation(Vec3 forward, Vec3 up) {
    float len = glm::length(forward);
    if (len < 1e-12f) {
        return Identity();
    }
    Vec3 f = forward / len;
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // Looking straight along `up`: any right axis perpendicular to f will do; keep it stable.
        r = glm::cross(std::fabs(f.x) < 0.9f ? kRight : kForward, f);
        // For f = +Y the first cross gives +Z and this one +X, so the right axis stays at kRight.
        r = glm::cross(f, r);
    }
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 basis(r, u, f); // columns: where +X, +Y and +Z go
    return glm::normalize(glm::quat_cast(basis));
}

float Clamp01(float t) {
    return std::clamp(t, 0.0f, 1.0f);
}

float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}

Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * Clamp01(t);
}

Quat Slerp(Quat a, Quat b, float t) {
    t = Clamp01(t);
    // q and -q are the same rotation; flipping the sign picks the shorter arc.
    if (glm::dot(a, b) < 0.0f) {
        b = -b;
    }
    return glm::normalize(glm::slerp(a, b, t));
}

Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
    Vec3 d = target - current;
    float dist = glm::length(d);
    // Returns the target itself, free of rounding. The zero test matters for a negative maxDelta,
    // where d / dist would divide by zero.
    if (dist <= maxDelta || dist == 0.0f) {
        return target;
    }
    return current + d / dist * maxDelta;
}

float AngleBetween(Quat a, Quat b) {
    // fabs treats q and -q as equal, and min keeps rounding from pushing acos out of its domain. A
    // quaternion holds half the angle: a dot of 0.7071 gives 45, doubled to 90 degrees.
    float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return glm::degrees(2.0f * std::acos(d));
}

} // namespace engine::math
