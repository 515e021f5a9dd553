#pragma once
// Rays and planes, for camera picking (a ray through a screen point meeting the ground plane) and
// for the physics world's ray casts: plain geometry, so that cameras and physics share it without
// knowing each other.

#include "engine/math/math.h"

namespace engine {

struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f}; // unit length when made by the engine

    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// The plane of points p with dot(normal, p) + distance = 0.
struct Plane {
    Vec3 normal{0.0f, 1.0f, 0.0f}; // unit length
    float distance = 0.0f;

    Plane() = default;
    // The plane through `point` facing `normal` (which need not be unit length).
    Plane(Vec3 inNormal, Vec3 point);

    // Signed distance of `point` from the plane, positive on the side the normal faces.
    float GetDistanceToPoint(Vec3 point) const { return glm::dot(normal, point) + distance; }

    // Where `ray` meets the plane. True with `enter` the distance along the ray when it meets the
    // plane ahead of its origin; false when it runs parallel (enter = 0) or meets it only behind
    // or at its origin (enter <= 0, the distance behind when not parallel).
    bool Raycast(const Ray& ray, float& enter) const;
};

} // namespace engine
