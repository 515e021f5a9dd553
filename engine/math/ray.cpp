#include "engine/math/ray.h"

#include <cmath>

namespace engine {

Plane::Plane(Vec3 inNormal, Vec3 point) {
    float length = glm::length(inNormal);
    normal = length > 0.0f ? inNormal / length : Vec3(0.0f, 1.0f, 0.0f);
    distance = -glm::dot(normal, point);
}

bool Plane::Raycast(const Ray& ray, float& enter) const {
    float along = glm::dot(ray.direction, normal);
    float toPlane = -glm::dot(ray.origin, normal) - distance;
    // Parallel within float noise: a ray grazing the ground plane at the horizon never meets it.
    if (std::fabs(along) < 1e-6f) {
        enter = 0.0f;
        return false;
    }
    enter = toPlane / along;
    return enter > 0.0f;
}

} // namespace engine
