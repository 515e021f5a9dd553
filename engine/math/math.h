#pragma once
// Vector maths with the conventions of the engine the game was designed for: +Y up, +Z forward,
// +X right (left-handed); angles in degrees at every interface; Euler rotations are applied
// Z, then X, then Y. GLM underneath.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat; // glm's constructor order is (w, x, y, z)
using Mat4 = glm::mat4;

struct Color {
    float r = 1.0f; // each channel 0..1
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color Red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    // From 8-bit channels, as colours are often written (255, 68, 68, 255).
    static constexpr Color FromBytes(int r, int g, int b, int a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    bool operator==(const Color&) const = default;
};

namespace math {

inline constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 kForward{0.0f, 0.0f, 1.0f};
inline constexpr Vec3 kRight{1.0f, 0.0f, 0.0f};

inline Quat Identity() {
    return Quat(1.0f, 0.0f, 0.0f, 0.0f);
}

// Rotation of `degrees` about `axis` (need not be normalised; a zero axis gives identity).
Quat AngleAxis(float degrees, Vec3 axis);

// Euler angles in degrees, applied Z, then X, then Y (so q = qY * qX * qZ).
Quat Euler(Vec3 degrees);
// The inverse of Euler(), each angle in [0, 360).
Vec3 ToEuler(Quat rotation);

// The rotation whose +Z looks along `forward` and whose +Y is as close to `up` as it can be.
// A zero `forward` gives identity; `forward` parallel to `up` picks a stable right axis.
Quat LookRotation(Vec3 forward, Vec3 up = kUp);

float Clamp01(float t);
// lerp(a, b, t) = a + (b - a) * t with t clamped to 0..1.
float Lerp(float a, float b, float t);
Vec3 Lerp(Vec3 a, Vec3 b, float t);
// Spherical interpolation along the shorter arc, t clamped to 0..1.
Quat Slerp(Quat a, Quat b, float t);

// Moves `current` straight towards `target` by at most `maxDelta`, never beyond it.
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta);

// Angle between two rotations in degrees (0..180).
float AngleBetween(Quat a, Quat b);

} // namespace math
} // namespace engine
