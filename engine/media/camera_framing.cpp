/*
 * Each Update takes the target's point in world space, keeps the direction in which the object
 * already lies from it, and resets only the distance and the facing.
 */
#include "engine/media/camera_framing.h"

#include "engine/media/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

float CameraFraming::FittingDistance() const {
    const Camera* camera = GetComponent<Camera>();
    const float fov = camera ? std::clamp(camera->fieldOfView, 1.0f, 170.0f) : 60.0f;
    const float aspect = camera ? camera->Aspect() : 1.0f;
    // Half the narrower angle: up a wide picture, across a tall one.
    const float halfUp = std::tan(glm::radians(fov) * 0.5f);
    const float halfNarrow = std::atan(halfUp * std::min(aspect, 1.0f));
    // The view's edge touches the sphere where sin(half angle) = radius / distance: radius 6 at 60
    // degrees on a wide screen gives 6 / 0.5 = 12 metres.
    return std::max(radius, 0.01f) / std::sin(std::max(halfNarrow, 1e-3f));
}

void CameraFraming::Update() {
    const SceneObject* shown = target.Get();
    if (!shown) {
        return;
    }
    const Vec3 point = shown->GetTransform().TransformPoint(targetOffset);
    Transform& own = GetTransform();
    Vec3 away = own.Position() - point;
    if (glm::dot(away, away) < 1e-8f) {
        // At the point itself there is no direction to normalise, so the object backs away from
        // where it faces.
        away = -own.Forward();
    }
    own.SetPosition(point + glm::normalize(away) * FittingDistance());
    own.LookAt(point);
}

} // namespace engine
