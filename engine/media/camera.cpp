/*
 * Keeps one process-wide list of enabled cameras, chooses among them for a given world, and
 * converts between world space and screen pixels. OnEnable and OnDisable maintain the list, and
 * the static queries walk it in enabling order, so that order settles ties. The projection methods
 * read the screen and the transform on each call and cache nothing. ScreenPointToRay and
 * WorldToScreenPoint apply the same scaling in opposite directions, so they must change together.
 */
#include "engine/media/camera.h"

#include "engine/scene/world.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Enabled cameras of every world in the process, in the order enabled; each query keeps to the
// cameras of its own world. Only the main thread touches it.
std::vector<Camera*>& Enabled() {
    static std::vector<Camera*> cameras;
    return cameras;
}

} // namespace

void Camera::OnEnable() {
    Enabled().push_back(this);
}

void Camera::OnDisable() {
    // The list holds raw pointers, so a camera left in it past its lifetime would dangle in every
    // query.
    std::erase(Enabled(), this);
}

std::vector<Camera*> Camera::AllEnabled(World& world) {
    std::vector<Camera*> found;
    for (Camera* c : Enabled()) {
        if (&c->GetWorld() == &world) {
            found.push_back(c);
        }
    }
    return found;
}

Camera* Camera::Drawn(World& world) {
    Camera* best = nullptr;
    for (Camera* c : Enabled()) {
        // The strict comparison keeps the earlier camera on a tie: depths 0, 1, 1 give the second
        // camera.
        if (&c->GetWorld() == &world && (!best || c->depth > best->depth)) {
            best = c;
        }
    }
    return best;
}

Camera* Camera::Main(World& world) {
    for (Camera* c : Enabled()) {
        if (&c->GetWorld() == &world && c->Owner().CompareTag("MainCamera")) {
            return c;
        }
    }
    return Drawn(world);
}

float Camera::Aspect() const {
    const Display& screen = GetWorld().Screen();
    // A screen without height counts as square, which avoids a division by zero.
    return screen.height > 0 ? static_cast<float>(screen.width) / static_cast<float>(screen.height) : 1.0f;
}

Ray Camera::ScreenPointToRay(Vec2 screenPoint) const {
    const Display& screen = GetWorld().Screen();
    const float width = static_cast<float>(std::max(screen.width, 1));
    const float height = static_cast<float>(std::max(screen.height, 1));
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    // Pixels map to -1..1 first: x = 600 on a screen 800 wide gives 0.5. The field of view is
    // vertical, so only x is also scaled by width over height.
    const float x = (2.0f * screenPoint.x / width - 1.0f) * tanHalf * (width / height);
    const float y = (2.0f * screenPoint.y / height - 1.0f) * tanHalf;
    const Vec3 local(x, y, 1.0f); // on the plane one metre ahead
    const Transform& t = GetTransform();
    const Quat rotation = t.Rotation();
    Ray ray;
    // local has z = 1, so this scaling puts the origin on the flat near plane, also for points
    // away from the centre.
    ray.origin = t.Position() + rotation * (local * nearClipPlane);
    ray.direction = glm::normalize(rotation * local);
    return ray;
}

Vec3 Camera::WorldToScreenPoint(Vec3 worldPoint) const {
    const Display& screen = GetWorld().Screen();
    const float width = static_cast<float>(std::max(screen.width, 1));
    const float height = static_cast<float>(std::max(screen.height, 1));
    const Transform& t = GetTransform();
    const Vec3 local = glm::inverse(t.Rotation()) * (worldPoint - t.Position());
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    // A point level with the camera has no projection, so the screen's centre stands in for it.
    // Points behind go on with a negative z, which mirrors x and y, so z must be checked before
    // the pixels are used.
    if (std::fabs(local.z) < 1e-6f) {
        return {width * 0.5f, height * 0.5f, local.z};
    }
    const float x = local.x / (local.z * tanHalf * (width / height));
    const float y = local.y / (local.z * tanHalf);
    return {(x + 1.0f) * 0.5f * width, (y + 1.0f) * 0.5f * height, local.z};
}

Mat4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    // Built from rotation and position alone, which leaves the object's scale out of the view.
    Mat4 cameraToWorld = glm::mat4_cast(glm::normalize(t.Rotation()));
    cameraToWorld[3] = Vec4(t.Position(), 1.0f);
    return glm::inverse(cameraToWorld);
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
    // Left-handed like the world, so nothing is mirrored on the way to GL's clip space.
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), std::max(aspect, 1e-4f), nearClipPlane,
                                 farClipPlane);
}

} // namespace engine
