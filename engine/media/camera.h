#pragma once
// A camera: a view from its object along the object's +Z, with +Y up and +X to the right on
// screen. A world may hold many; the window draws the view of the enabled camera with the highest
// `depth` on an active object (Drawn), while every enabled camera keeps its field of view and
// its rays. `Main` is the camera the game's code means by "the main camera".
//
// Screen points are in pixels of the world's screen (world.Screen()), from the bottom-left corner
// with y up, as in the usual engines; (width / 2, height / 2) is the centre of the view.

#include "engine/math/math.h"
#include "engine/math/ray.h"
#include "engine/scene/component.h"
#include "engine/scene/type_info.h"

#include <vector>

namespace engine {

class World;

class Camera final : public Component {
public:
    static constexpr const char* kTypeName = "Camera";
    static void Describe(TypeBuilder<Camera>& t) {
        t.Field("fieldOfView", &Camera::fieldOfView);
        t.Field("nearClipPlane", &Camera::nearClipPlane);
        t.Field("farClipPlane", &Camera::farClipPlane);
        t.Field("depth", &Camera::depth);
        t.Field("backgroundColor", &Camera::backgroundColor);
    }

    void OnEnable() override;
    void OnDisable() override;

    float fieldOfView = 60.0f;    // vertical, degrees
    float nearClipPlane = 0.3f;   // metres
    float farClipPlane = 1000.0f; // metres
    float depth = 0.0f;           // of two enabled cameras the window draws the higher
    Color backgroundColor = Color::FromBytes(49, 77, 121);

    // The enabled camera tagged "MainCamera" on an active object (the first enabled, when several),
    // else the one Drawn returns; nullptr when no camera is enabled.
    static Camera* Main(World& world);
    // The enabled camera with the highest depth on an active object (the first enabled of equals).
    static Camera* Drawn(World& world);
    // Every enabled camera on an active object, in the order they were enabled.
    static std::vector<Camera*> AllEnabled(World& world);

    // Width over height of the world's screen.
    float Aspect() const;
    // The ray from the near plane through `screenPoint` (pixels, bottom-left origin), unit direction.
    Ray ScreenPointToRay(Vec2 screenPoint) const;
    // Pixels from the bottom-left (x, y) and the distance in front of the camera (z, negative behind).
    Vec3 WorldToScreenPoint(Vec3 worldPoint) const;

    // World to camera space (which keeps +Z ahead and the world's handedness).
    Mat4 ViewMatrix() const;
    // Camera space to OpenGL clip space for `aspect` (width over height).
    Mat4 ProjectionMatrix(float aspect) const;
};

} // namespace engine
